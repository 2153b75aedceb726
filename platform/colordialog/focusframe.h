// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the dialog's own controls draw their focus frame; when they have the focus is left to
// each control.

#include <QRect>

class QPainter;
class QWidget;

// Draws the style's keyboard focus frame around the area when the widget has the focus, and
// nothing otherwise.
void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& area);
