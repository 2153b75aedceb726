// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QPainter;
class QWidget;

// Draws the style's keyboard focus frame around the area when the widget has the focus, and
// nothing otherwise.
void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& area);
