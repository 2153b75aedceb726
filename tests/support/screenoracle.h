// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides whether a window lies on the screen, told in the screen's own device pixels, so that
// the tests of the placement judge it apart from the placement's own arithmetic.

#include <QRect>
#include <QString>

class QScreen;

// Whether the rectangle, in the device-independent pixels of window geometry, covers only device
// pixels of the screen's available desktop.
bool LiesOnScreen(const QRect& rect, const QScreen& screen);

// The rectangle and the screen's available desktop in both kinds of pixels, for a failure message.
QString Describe(const QRect& rect, const QScreen& screen);
