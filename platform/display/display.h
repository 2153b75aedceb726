// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides whether a window can be shown at all before Qt starts; printing the message when it
// cannot is left to app/main.cpp.

#include <string_view>

namespace platform {

// Whether the windowing system that Qt would start on can be reached: Qt aborts the process
// when it cannot connect to it. Follows Qt's choice: the platforms named by the last "-platform"
// or by QT_QPA_PLATFORM (separated by ";", tried in order), else Wayland in a Wayland session and
// then X11. X11 and Wayland are tried by connecting, X11 to the server named by "-display" when
// it is given; any other platform (offscreen, minimal, vnc...) needs no display and counts as
// reachable.
bool GraphicalDisplayReachable(int argc, char** argv);

// The line shown on the standard error when no display can be reached.
inline constexpr std::string_view kNoDisplayMessage =
    "chatcolor: no graphical display found (DISPLAY and WAYLAND_DISPLAY are not set or not "
    "reachable); start it from a desktop session";

}  // namespace platform
