// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which of the program's windows the toolkit takes as active on Wayland when its own
// bookkeeping lost the keyboard's return; the keyboard focus itself is waylandselection's to
// follow.

// Keeps the toolkit's active window with the keyboard focus from now on. Qt 6.4 activates a
// window on the answer to a round trip it starts at each focus change, and compares the window
// with the one it last made active, not with those it still has to: when the keyboard leaves and
// comes back within one batch of events (another client's window that takes the focus for a
// moment, as wl-copy's), the deactivation still waits in its queue when the return's answer
// comes, and the window stays inactive while it has the keyboard. Keys still reach the focused
// control, but what asks for the active window does not work: the Menu key's context menu goes
// to the window instead of the control, and the window's shortcuts do not fire. Needs the
// keyboard that WaylandSelectionPrepare makes.
void KeepActivationWithKeyboard();
