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

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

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
        if (name[0] == '-' && name[1] == '-') {
            ++name;
        }
        if (name[0] == '-' && std::strcmp(name + 1, option) == 0) {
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

// The X server named by "-display", else by DISPLAY.
bool XServerReachable(const char* displayName) {
    xcb_connection_t* connection = xcb_connect(displayName, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

bool WaylandCompositorReachable() {
    // A socket handed over by the compositor can be taken only once: it is Qt's to take.
    if (!Environment("WAYLAND_SOCKET").empty()) {
        return true;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        return false;
    }
    wl_display_disconnect(display);
    return true;
}

}  // namespace

bool GraphicalDisplayReachable(int argc, char** argv) {
    for (const std::string& platform : PlatformsQtTries(argc, argv)) {
        if (platform == "xcb") {
            if (XServerReachable(OptionValue(argc, argv, "display"))) {
                return true;
            }
        } else if (platform.starts_with("wayland")) {
            if (WaylandCompositorReachable()) {
                return true;
            }
        } else {
            return true;
        }
    }
    return false;
}

}  // namespace platform
