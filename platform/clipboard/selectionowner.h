// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether this process really holds the system clipboard, asked of the display server where it
// can be asked. Qt's own answer can be true while no other program can read the data.
bool OwnsSystemClipboard();
