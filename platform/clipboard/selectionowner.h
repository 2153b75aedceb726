// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides whether this process really owns the clipboard after setting it: on X11 by asking the X
// server, on Wayland through waylandselection. Raising the error is left to TClipboard.

class QMimeData;

// Puts `data` on the system clipboard, taking ownership of it, and tells whether the display
// server really made this process the clipboard's owner: Qt's own answer can be true while no
// other program can read the data. After a refusal the program's own paste reads what every
// other program reads.
bool SetSystemClipboard(QMimeData* data);

// Binds, on Wayland, what SetSystemClipboard asks the compositor through, and makes the keyboard
// it follows the focus with, which must be there before the focus comes; the toolkit's active
// window then follows that keyboard too (waylandactivation). Without it the first copy makes
// them.
void WatchClipboardOwner();
