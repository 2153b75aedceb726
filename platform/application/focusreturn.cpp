// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/focusreturn.h"

#include <QApplication>

// Remembers the active window and focused control, and restores them on destruction; either
// QPointer turns null if its widget is deleted meanwhile.
FocusReturn::FocusReturn()
    : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}

FocusReturn::~FocusReturn() {
    if (!window_ || !window_->isVisible()) {
        return;
    }
    if (QApplication::activeWindow() != window_) {
        window_->activateWindow();
    }
    // A control since hidden, disabled or moved to another window is skipped.
    if (focus_ && focus_->window() == window_ && focus_->isVisible() && focus_->isEnabled() &&
        QApplication::focusWidget() != focus_) {
        focus_->setFocus(Qt::ActiveWindowFocusReason);
    }
}
