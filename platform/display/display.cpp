// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/display.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// Checks by connecting whether a display answers for one of the platforms Qt would start on, and
// words the message for when none does. ReachGraphicalDisplay and NoDisplayMessage walk the same
// list from PlatformsQtTries, so the message names the displays in the order they were tried,
// provided the arguments and environment stay unchanged between the two calls. The first platform
// that answers ends the walk, and its connection moves into the returned ReachedDisplay, which
// holds it until Release or destruction.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Empty names are dropped: "xcb:foo=bar;;wayland" gives "xcb" and "wayland", and ";" gives an
// empty list, with which no platform is tried.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t end = std::min(list.find(';', from), list.size());
        // Options follow the name after a colon ("xcb:foo=bar").
        std::string name = list.substr(from, end - from);
        name = name.substr(0, name.find(':'));
        if (!name.empty()) {
            names.push_back(name);
        }
        from = end + 1;
    }
    return names;
}

// The value of the last "-option VALUE" (or "--option VALUE") on the command line, as Qt reads
// it; null when there is none.
const char* OptionValue(int argc, char** argv, const char* option) {
    const char* value = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        const char* name = argv[i];
        // Dropping one of two dashes lets a single comparison serve both forms.
        if (name[0] == '-' && name[1] == '-') {
            ++name;
        }
        if (name[0] == '-' && std::strcmp(name + 1, option) == 0) {
            // Stepping over the value keeps it from being read as an option itself; going on to
            // the end lets a later occurrence win.
            value = argv[++i];
        }
    }
    return value;
}

std::vector<std::string> PlatformsQtTries(int argc, char** argv) {
    if (const char* named = OptionValue(argc, argv, "platform")) {
        return Split(named);
    }
    if (const std::string named = Environment("QT_QPA_PLATFORM"); !named.empty()) {
        return Split(named);
    }
    if (Environment("XDG_SESSION_TYPE") == "wayland") {
        return {"wayland", "xcb"};
    }
    return {"xcb"};
}

bool IsX11(const std::string& platform) {
    return platform == "xcb";
}

// A prefix test, so that variants such as "wayland-egl" are tried by connecting too.
bool IsWayland(const std::string& platform) {
    return platform.starts_with("wayland");
}

// What one platform's display is called in the message, as the user would name it.
std::string DisplayDescription(int argc, char** argv, const std::string& platform) {
    if (IsX11(platform)) {
        const char* named = OptionValue(argc, argv, "display");
        const std::string display = named ? named : Environment("DISPLAY");
        return display.empty() ? "the X11 display (DISPLAY is not set)"
                               : "the X11 display \"" + display + "\"";
    }
    if (IsWayland(platform)) {
        const std::string display = Environment("WAYLAND_DISPLAY");
        // libwayland falls back to "wayland-0" when WAYLAND_DISPLAY is not set.
        return "the Wayland display \"" + (display.empty() ? "wayland-0" : display) + "\"";
    }
    return "a display of the platform \"" + platform + "\"";
}

}  // namespace

// Owns at most one open connection, as each object is used for a single platform.
struct ReachedDisplay::Connection {
    xcb_connection_t* x11 = nullptr;
    wl_display* wayland = nullptr;

    ~Connection() {
        if (x11) {
            xcb_disconnect(x11);
        }
        if (wayland) {
            wl_display_disconnect(wayland);
        }
    }

    // The X server named by "-display", else by DISPLAY.
    bool ConnectX11(const char* displayName) {
        xcb_connection_t* connection = xcb_connect(displayName, nullptr);
        // xcb_connect does not return null on failure; the error is kept in the connection object,
        // which must be disconnected even then to free it.
        if (xcb_connection_has_error(connection) != 0) {
            xcb_disconnect(connection);
            return false;
        }
        x11 = connection;
        return true;
    }

    bool ConnectWayland() {
        // A socket handed over by the compositor can be taken only once: it is Qt's to take.
        if (!Environment("WAYLAND_SOCKET").empty()) {
            // Counts as reached with both pointers left null; wl_display_connect would use up the
            // socket.
            return true;
        }
        wayland = wl_display_connect(nullptr);
        return wayland != nullptr;
    }
};

// Defaulted here, where Connection is complete, because unique_ptr needs the full type to delete
// it.
ReachedDisplay::ReachedDisplay() = default;
ReachedDisplay::~ReachedDisplay() = default;
ReachedDisplay::ReachedDisplay(ReachedDisplay&&) noexcept = default;
ReachedDisplay& ReachedDisplay::operator=(ReachedDisplay&&) noexcept = default;

ReachedDisplay::operator bool() const {
    // Tells the flag, not the pointer, so the answer stays true after Release.
    return reached_;
}

void ReachedDisplay::Release() {
    connection_.reset();
}

ReachedDisplay ReachGraphicalDisplay(int argc, char** argv) {
    ReachedDisplay reached;
    for (const std::string& platform : PlatformsQtTries(argc, argv)) {
        // A fresh object for each platform: one that fails is destroyed before the next is tried.
        auto connection = std::make_unique<ReachedDisplay::Connection>();
        if (IsX11(platform)       ? connection->ConnectX11(OptionValue(argc, argv, "display"))
            : IsWayland(platform) ? connection->ConnectWayland()
                                  : true) {
            reached.connection_ = std::move(connection);
            reached.reached_ = true;
            break;
        }
    }
    return reached;
}

std::string NoDisplayMessage(int argc, char** argv) {
    std::string tried;
    for (const std::string& platform : PlatformsQtTries(argc, argv)) {
        // For a Wayland session this reads: the Wayland display "wayland-0" nor the X11 display
        // ":0".
        tried += (tried.empty() ? "" : " nor ") + DisplayDescription(argc, argv, platform);
    }
    return "chatcolor: no graphical display found: could not open " + tried +
           "; start it from a desktop session";
}

}  // namespace platform
