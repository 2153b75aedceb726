// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what a Wayland compositor holds as the clipboard's selection and whether this client
// has the keyboard focus; what that means for a copy is left to selectionowner, what it means for
// the toolkit's active window to waylandactivation.

#include <optional>
#include <string_view>

struct wl_display;
struct wl_seat;
struct wl_surface;

// Binds the globals the check below asks through and makes the keyboard it follows the focus
// with, once, before any window has the focus; false when the connection fails. They are kept
// until the application goes.
bool WaylandSelectionPrepare(wl_display* display, wl_seat* seat);

// Just before the toolkit sets the selection: handles what the compositor has sent the toolkit so
// far, so that only what it sends after the copy is told after it. False when the connection
// fails.
bool WaylandSelectionBeforeSet(wl_display* display, wl_seat* seat);

// What the compositor told once every request sent so far has been handled.
struct WaylandSelection {
    // Whether the selection is offered with the type asked about, as a clipboard manager is told
    // whatever the focus (wlr data-control: sway, KWin). Empty where the compositor offers no such
    // protocol (mutter, weston, cage): there only the client with the keyboard focus is told of a
    // new selection, through the toolkit's data device, which this check leaves alone (mutter
    // tells one device of a client alone).
    std::optional<bool> offers;
    bool focused = false;  // this client had the keyboard focus then
};

// Asked after the toolkit set the selection: the toolkit's events up to the answer are handled
// here, as the toolkit handles them, and a clipboard manager's device of the check's own, on an
// event queue of its own, is asked and released. Empty when the connection fails.
std::optional<WaylandSelection> WaylandSelectionAfterSet(wl_display* display, wl_seat* seat,
                                                         std::string_view mimeType);

// The surface of this client that has the keyboard focus as the keyboard made by
// WaylandSelectionPrepare was last told, for comparing only; null without the focus or before
// that keyboard is made.
wl_surface* WaylandKeyboardFocus();
