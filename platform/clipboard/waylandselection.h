// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what a Wayland compositor holds as the clipboard's selection; what that means for a copy
// is left to selectionowner.

#include <optional>
#include <string_view>

struct wl_display;
struct wl_seat;

// Binds the globals the check below asks through and makes the keyboard it follows the focus
// with, once, before any window has the focus; false when the connection fails. They are kept
// until the application goes.
bool WaylandSelectionPrepare(wl_display* display, wl_seat* seat);

// Prepares the check below just before the toolkit sets the selection; false when the connection
// fails.
bool WaylandSelectionBeforeSet(wl_display* display, wl_seat* seat);

// What the compositor holds as the clipboard's selection once every request sent so far has been
// handled.
struct WaylandSelection {
    bool offers = false;   // the selection is offered with the type asked about
    bool focused = false;  // this client had the keyboard focus then
};

// Asked on an event queue of its own, through a keyboard and devices of its own, so the toolkit's
// listeners see nothing of it: as a clipboard manager asks (wlr data-control: sway, KWin) where the
// compositor offers that, else through the core protocol (weston, cage), where the
// compositor tells only the client with the keyboard focus of each new selection, so that without
// the focus `offers` is false whatever the compositor did. Empty when the compositor offers
// neither protocol, when it is GNOME's mutter (which tells one data device of a client alone, the
// toolkit's), or the connection fails.
std::optional<WaylandSelection> WaylandSelectionOffers(wl_display* display, wl_seat* seat,
                                                       std::string_view mimeType);
