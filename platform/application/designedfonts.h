// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which installed fonts stand in for the Windows fonts the forms are designed with, and
// how Qt is told so that it finds them at once; the forms keep naming the designed fonts.

// Registers the installed Korean fonts closest to each designed font as its substitutes, in
// order, and, where the designed font itself is not installed, names it an alias of the first
// installed substitute. Qt draws a family it does not know with that substitute anyway, but only
// after sorting every installed font for it once per size and weight; the alias gives the same
// face without the sort. Reads the font database, so it runs after the application object is
// made and before any window.
void RegisterDesignedFonts();
