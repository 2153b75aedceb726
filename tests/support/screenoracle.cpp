// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/screenoracle.h"

#include <qpa/qplatformscreen.h>
#include <QDebug>
#include <QScreen>

namespace {

// Device pixels per device-independent pixel of window geometry.
qreal Factor(const QScreen& screen) {
    // Qt's ratio includes its own scaling, the platform's does not: 2.0 over 1.0 leaves 2.
    return screen.devicePixelRatio() / screen.handle()->devicePixelRatio();
}

// The rectangle's extent in device pixels, unrounded: from its first pixel's edge to its last's.
QRectF InDevicePixels(const QRect& rect, const QScreen& screen) {
    const qreal factor = Factor(screen);
    // Scaling starts from the screen's corner, since a second screen's position must not be
    // multiplied too.
    const QPointF origin = screen.geometry().topLeft();
    const QPointF deviceOrigin = screen.handle()->geometry().topLeft();
    // Uses the size, because QRect::right() is one short of the edge: x 10, width 101 at 1.5 spans
    // 15 to 166.5.
    return {(rect.topLeft() - origin) * factor + deviceOrigin, QSizeF(rect.size()) * factor};
}

}  // namespace

bool LiesOnScreen(const QRect& rect, const QScreen& screen) {
    // Absorbs floating-point rounding at fractional factors, far below one pixel.
    constexpr qreal kSlack = 1e-6;
    const QRectF device = InDevicePixels(rect, screen);
    const QRectF available = screen.handle()->availableGeometry();
    return device.left() >= available.left() - kSlack && device.top() >= available.top() - kSlack &&
           device.right() <= available.right() + kSlack &&
           device.bottom() <= available.bottom() + kSlack;
}

QString Describe(const QRect& rect, const QScreen& screen) {
    QString text;
    // The temporary QDebug ends with this statement, so the text is complete before it is
    // returned.
    QDebug(&text) << rect << "is" << InDevicePixels(rect, screen) << "in device pixels; screen"
                  << screen.name() << "available" << screen.availableGeometry() << "is"
                  << screen.handle()->availableGeometry() << "in device pixels";
    return text;
}
