// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what a Wayland compositor holds as the clipboard's selection; what that means for a copy
// is left to selectionowner.

#include <optional>
#include <string_view>

struct wl_display;
struct wl_seat;

// Whether the seat's clipboard selection, as the compositor holds it once every request sent so
// far has been handled, is offered with `mimeType` among its types. Asked as a clipboard manager
// asks (wlr data-control) on an event queue of its own, so the toolkit's listeners see nothing of
// it. Empty when the compositor offers no data-control or the connection fails.
std::optional<bool> WaylandSelectionOffers(wl_display* display, wl_seat* seat,
                                           std::string_view mimeType);
