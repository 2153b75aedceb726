// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/screenfit.h"

#include <qpa/qplatformscreen.h>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// One axis of FittedTopLeft: the start of a span of `length` moved the least into
// [first, first + room).
int FittedStart(int start, int length, int first, int room) {
    if (length >= room) {
        return first;
    }
    return std::clamp(start, first, first + room - length);
}

bool HasFrame(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return (type == Qt::Window || type == Qt::Dialog) &&
           !(window.windowFlags() & Qt::FramelessWindowHint);
}

// The frame around the window's client area as the window system has told it; none until then.
QMargins KnownMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The frame of another shown window of the program: under one window manager the windows of a
// program are framed alike.
QMargins MarginsOfAnotherWindow(const QWidget& window) {
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        const bool framed = other->type() == Qt::Window || other->type() == Qt::Dialog;
        if (other != window.windowHandle() && other->isVisible() && framed &&
            !other->frameMargins().isNull()) {
            return other->frameMargins();
        }
    }
    return {};
}

// A coordinate of the screen's device pixels in the device-independent pixels of window
// geometry, rounded towards the inside of the screen.
int Inwards(int device, int deviceOrigin, int origin, qreal factor, bool roundUp) {
    const qreal value = (device - deviceOrigin) / factor;
    constexpr qreal kSlack = 1e-6;
    return origin +
           static_cast<int>(roundUp ? std::ceil(value - kSlack) : std::floor(value + kSlack));
}

class ScreenKeeper : public QObject {
  public:
    ScreenKeeper(QWidget* window, platform::WindowPlace place)
        : QObject(window), window_(window), place_(place) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            WindowEvent(*event);
        } else if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed() &&
                   KnownMargins(*window_) != fittedWith_) {
            // The window is on the screen: the window manager has framed and placed it, and its
            // frame is known now.
            Fit();
        }
        return false;
    }

  private:
    void WindowEvent(const QEvent& event) {
        switch (event.type()) {
            case QEvent::Show:
                WatchHandle();
                Fit();
                break;
            case QEvent::Resize:
                // The program's own resizes: the window system's come when the window manager
                // frames the window, or when the user resizes it, and those are left alone.
                // A hidden window gets its pending resize just before it is shown.
                if (window_->isVisible() && !event.spontaneous()) {
                    Fit();
                }
                break;
            default:
                break;
        }
    }

    void WatchHandle() {
        QWindow* handle = window_->windowHandle();
        if (handle && handle != handle_) {
            handle_ = handle;
            handle->installEventFilter(this);
        }
    }

    void Fit() {
        fittedWith_ = KnownMargins(*window_);
        platform::FitOnScreen(*window_, place_);
    }

    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    platform::WindowPlace place_;
    QMargins fittedWith_;
};

}  // namespace

namespace platform {

QPoint FittedTopLeft(const QRect& frame, const QRect& available) {
    return {FittedStart(frame.left(), frame.width(), available.left(), available.width()),
            FittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

QRect AvailableDesktop(const QScreen& screen) {
    const QPlatformScreen* native = screen.handle();
    if (!native || native->devicePixelRatio() <= 0 || screen.devicePixelRatio() <= 0) {
        return screen.availableGeometry();
    }
    const qreal factor = screen.devicePixelRatio() / native->devicePixelRatio();
    const QRect from = native->geometry();
    const QRect available = native->availableGeometry();
    const QPoint origin = screen.geometry().topLeft();
    const int left = Inwards(available.left(), from.left(), origin.x(), factor, true);
    const int top = Inwards(available.top(), from.top(), origin.y(), factor, true);
    const int right =
        Inwards(available.left() + available.width(), from.left(), origin.x(), factor, false);
    const int bottom =
        Inwards(available.top() + available.height(), from.top(), origin.y(), factor, false);
    return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
}

QScreen* ScreenOfPlace(const QRect& frame, QScreen* fallback) {
    if (QScreen* screen = QGuiApplication::screenAt(frame.topLeft())) {
        return screen;
    }
    QScreen* most = nullptr;
    qint64 mostArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->geometry().intersected(frame);
        const qint64 area = qint64{overlap.width()} * overlap.height();
        if (area > mostArea) {
            most = screen;
            mostArea = area;
        }
    }
    return most ? most : fallback;
}

QRect ExpectedFrame(const QWidget& window) {
    QMargins margins = KnownMargins(window);
    if (margins.isNull() && HasFrame(window)) {
        margins = MarginsOfAnotherWindow(window);
    }
    // A window's position is its frame's, whether or not the frame is known yet.
    return {window.pos(), window.size().grownBy(margins)};
}

QSize RoomOnScreen(const QWidget& window) {
    const QRect frame = ExpectedFrame(window);
    QScreen* own = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    QScreen* screen = ScreenOfPlace(frame, own);
    if (!screen) {
        return window.size();
    }
    return AvailableDesktop(*screen).size() - (frame.size() - window.size());
}

void FitOnScreen(QWidget& window, WindowPlace place) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
        return;
    }
    const QRect current = ExpectedFrame(window);
    QScreen* own = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const bool centred = place == WindowPlace::CentredOnScreen;
    QScreen* screen = centred ? own : ScreenOfPlace(current, own);
    if (!screen) {
        return;
    }
    const QRect available = AvailableDesktop(*screen);
    QRect wanted = current;
    if (centred) {
        wanted.moveCenter(available.center());
    }
    const QPoint by = FittedTopLeft(wanted, available) - current.topLeft();
    if (!by.isNull()) {
        window.move(window.pos() + by);
    }
}

void KeepOnScreen(QWidget* window, WindowPlace place) {
    new ScreenKeeper(window, place);
}

void MakeFixedDialog(QWidget* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    KeepOnScreen(dialog);
}

}  // namespace platform
