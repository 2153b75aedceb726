// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/swatchgrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

constexpr int kCellWidth = 22;
constexpr int kCellHeight = 18;
constexpr int kGap = 5;
// Room around the cells for the selection frame.
constexpr int kMargin = 3;

}  // namespace

SwatchGrid::SwatchGrid(int columns, int rows, QWidget* parent)
    : QWidget(parent), columns_(columns), rows_(rows), cells_(columns * rows) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

std::optional<QColor> SwatchGrid::colorAt(int index) const {
    if (index < 0 || index >= count()) {
        return std::nullopt;
    }
    return cells_[index];
}

void SwatchGrid::setColorAt(int index, std::optional<QColor> color) {
    if (index < 0 || index >= count()) {
        return;
    }
    cells_[index] = color ? std::optional<QColor>(color->toRgb()) : std::nullopt;
    update(cellRect(index).adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

int SwatchGrid::indexOf(const QColor& color) const {
    const QRgb wanted = color.rgb();
    for (int i = 0; i < count(); ++i) {
        if (cells_[i] && cells_[i]->rgb() == wanted) {
            return i;
        }
    }
    return -1;
}

void SwatchGrid::setSelectedIndex(int index) {
    selected_ = (index >= 0 && index < count()) ? index : -1;
    if (selected_ >= 0) {
        cursor_ = selected_;
    }
    update();
}

QRect SwatchGrid::cellRect(int index) const {
    const int column = index % columns_;
    const int row = index / columns_;
    return {kMargin + column * (kCellWidth + kGap), kMargin + row * (kCellHeight + kGap),
            kCellWidth, kCellHeight};
}

QSize SwatchGrid::sizeHint() const {
    return {2 * kMargin + columns_ * kCellWidth + (columns_ - 1) * kGap,
            2 * kMargin + rows_ * kCellHeight + (rows_ - 1) * kGap};
}

void SwatchGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor frame = palette().color(QPalette::Dark);
    for (int i = 0; i < count(); ++i) {
        const QRect cell = cellRect(i);
        painter.fillRect(cell, cells_[i].value_or(Qt::white));
        painter.setPen(frame);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    if (selected_ >= 0) {
        const QRect mark = cellRect(selected_).adjusted(-2, -2, 1, 1);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.drawRect(mark);
        painter.setPen(QPen(palette().color(QPalette::Window), 1));
        painter.drawRect(mark.adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = cellRect(cursor_).adjusted(-kMargin, -kMargin, kMargin, kMargin);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

int SwatchGrid::cellAt(QPoint position) const {
    for (int i = 0; i < count(); ++i) {
        if (cellRect(i).adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2).contains(position)) {
            return i;
        }
    }
    return -1;
}

void SwatchGrid::activate(int index) {
    cursor_ = index;
    update();
    emit cellActivated(index);
}

void SwatchGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = cellAt(event->position().toPoint());
    if (index < 0) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    activate(index);
}

void SwatchGrid::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int last = count() - 1;
    int target = -1;
    switch (event->key()) {
        case Qt::Key_Left:
            target = std::max(cursor_ - 1, 0);
            break;
        case Qt::Key_Right:
            target = std::min(cursor_ + 1, last);
            break;
        case Qt::Key_Up:
            target = cursor_ >= columns_ ? cursor_ - columns_ : cursor_;
            break;
        case Qt::Key_Down:
            target = cursor_ + columns_ <= last ? cursor_ + columns_ : cursor_;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = last;
            break;
        case Qt::Key_Space:
            target = cursor_;
            break;
        default:
            // Enter and Escape belong to the dialog's buttons.
            QWidget::keyPressEvent(event);
            return;
    }
    activate(target);
}

void SwatchGrid::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void SwatchGrid::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}
