// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides where the magnifier goes beside the pointer and how the screen's device pixels, in
// which the X server tells the pointer, become the device-independent pixels that place a window.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <span>

namespace screenpick {

// A screen as Qt has it: its geometry in device-independent pixels and its device pixel ratio.
// Qt scales each screen about its top-left corner, which is the same in both kinds of pixel.
struct ScreenScale {
    QRect logical;
    double ratio = 1.0;
};

// The screen's area in device pixels.
QRect NativeArea(const ScreenScale& screen);

struct LogicalPoint {
    QPoint point;
    QRect screen;  // the logical geometry of the screen it lies on
};

// The device-independent point of device pixel `native`, and the screen it lies on: the first of
// `screens` whose device pixels hold it. Nothing when none does.
std::optional<LogicalPoint> LogicalOfNative(QPoint native, std::span<const ScreenScale> screens);

// The magnifier's distance from the pointer: far enough that the pixels it shows, and the one
// under the pointer, are never its own.
inline constexpr int kMagnifierGap = 24;

// The top-left corner of a magnifier of `size` beside `pointer`: below and to the right, or on
// the other side of the pointer on an axis where that would leave `screen`; kept on the screen.
QPoint MagnifierTopLeft(QPoint pointer, QSize size, const QRect& screen, int gap = kMagnifierGap);

}  // namespace screenpick
