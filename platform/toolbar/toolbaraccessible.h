// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the tool bar and its buttons are to screen readers: a tool bar, push buttons named
// by their hints, separators; how they look and answer the mouse is the bar's and the buttons'.

namespace toolbar {

// Lets Qt's accessibility ask here for the interfaces of TToolBar and TToolButton; the first bar
// or button made calls it, before anything can ask.
void InstallAccessibility();

}  // namespace toolbar
