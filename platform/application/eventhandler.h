// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides that an exception thrown by an event handler stops there and goes to the application's
// exception handling (TApplication::HandleException), never into Qt's event loop.

#include <exception>
#include <functional>

namespace platform {

// Runs an event handler of the program. An exception that escapes it is shown by the
// application's exception box and goes no further: none may cross Qt's event loop.
void InvokeHandler(const std::function<void()>& handler);

}  // namespace platform
