// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboard/waylandactivation.h"

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "platform/clipboard/waylandselection.h"

namespace {

// The window of the program whose surface has the keyboard focus, if any.
QWindow* WindowWithKeyboard() {
    wl_surface* focus = WaylandKeyboardFocus();
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!focus || !native) {
        return nullptr;
    }
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->handle() &&
            native->nativeResourceForWindow("surface", window) == static_cast<void*>(focus)) {
            return window;
        }
    }
    return nullptr;
}

// Run once the events handled with the deactivation are: the keyboard's state is then the one
// the toolkit's own keyboard was told last, so a focus that has gone again meanwhile is not
// taken back. Delivered at once, so that a change of focus handled after it compares with it.
void ActivateWindowWithKeyboard() {
    if (QGuiApplication::focusWindow()) {
        return;
    }
    if (QWindow* window = WindowWithKeyboard()) {
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            window, Qt::ActiveWindowFocusReason);
    }
}

}  // namespace

void KeepActivationWithKeyboard() {
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* window) {
        if (!window) {
            QTimer::singleShot(0, qGuiApp, ActivateWindowWithKeyboard);
        }
    });
}
