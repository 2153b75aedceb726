// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/focusframe.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

// Lets the widget's own style draw the focus rectangle with the caller's active painter, so the
// frame follows the look in use.
void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& area) {
    if (!widget.hasFocus()) {
        return;
    }
    QStyleOptionFocusRect option;
    option.initFrom(&widget);
    // Must follow initFrom, which sets the whole widget's rectangle.
    option.rect = area;
    widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &widget);
}
