// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides whether a window can be shown at all before Qt starts, and what to say when it cannot;
// printing the message is left to app/main.cpp, and the failures Qt itself meets while it starts
// to platform/application/platformstart.

#include <memory>
#include <string>

namespace platform {

// A connection to the display that answered, held until Qt has opened its own: an X server
// whose last client leaves resets, and a client that connects during the reset is dropped, so
// letting go of the check's connection first could make Qt's fail.
class ReachedDisplay {
  public:
    ReachedDisplay();
    ~ReachedDisplay();
    ReachedDisplay(ReachedDisplay&&) noexcept;
    ReachedDisplay& operator=(ReachedDisplay&&) noexcept;

    // Whether a display of the platform Qt will start on answered.
    explicit operator bool() const;

    // Lets go of the connection, once Qt holds one of its own.
    void Release();

  private:
    friend ReachedDisplay ReachGraphicalDisplay(int argc, char** argv);
    struct Connection;
    std::unique_ptr<Connection> connection_;
    bool reached_ = false;
};

// Tries the windowing systems that Qt would start on, following Qt's choice: the platforms named
// by the last "-platform" or by QT_QPA_PLATFORM (separated by ";", tried in order), else Wayland
// in a Wayland session and then X11. X11 and Wayland are tried by connecting, X11 to the server
// named by "-display" when it is given; any other platform (offscreen, minimal, vnc...) needs no
// display and counts as reached, leaving it to Qt to find out whether it exists.
ReachedDisplay ReachGraphicalDisplay(int argc, char** argv);

// The one line shown on the standard error when no display of those platforms can be opened,
// naming each display tried: "chatcolor: no graphical display found: could not open the X11
// display ":5"; start it from a desktop session".
std::string NoDisplayMessage(int argc, char** argv);

}  // namespace platform
