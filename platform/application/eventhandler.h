// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides that an exception thrown by an event handler is shown and goes no further; the box that
// shows it is the application's.

#include <exception>
#include <functional>

namespace platform {

// Runs an event handler of the program. An exception that escapes it is shown by the
// application's exception box and goes no further: none may cross Qt's event loop.
void InvokeHandler(const std::function<void()>& handler);

}  // namespace platform
