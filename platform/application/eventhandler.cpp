// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/eventhandler.h"

#include "platform/application/application.h"

namespace platform {

void InvokeHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        // Called inside the catch, where current_exception is still set; from another thread only
        // the message text is queued.
        TApplication::HandleException(std::current_exception());
    }
}

}  // namespace platform
