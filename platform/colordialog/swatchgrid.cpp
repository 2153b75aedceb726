// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/swatchgrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/colordialog/colordialogaccessible.h"
#include "platform/colordialog/focusframe.h"

namespace {

// Keeps a row-by-row list of optional colours and draws it as a grid with two separate marks: the
// selection, which the window sets, and the cursor, which the keyboard and mouse move. Input ends
// in Activate, which moves the cursor and raises CellActivated but leaves the selection alone.
// SetSelectedIndex goes the other way: it takes the cursor along and raises no signal, so a
// handler of CellActivated can call it without a loop. CellRect is the one source of geometry for
// painting, hit testing and partial repaints.
constexpr int kCellWidth = 22;
constexpr int kCellHeight = 18;
constexpr int kGap = 5;
// Room around the cells for the selection frame.
constexpr int kMargin = 3;

}  // namespace

// The cells start empty. There must be at least one column and one row: CellRect divides by
// columns_, and the cursor starts on cell 0.
SwatchGrid::SwatchGrid(int columns, int rows, QWidget* parent)
    : QWidget(parent), columns_(columns), rows_(rows), cells_(columns * rows) {
    colordialog::InstallAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// An index out of range and an empty cell both give nullopt, so the caller cannot tell them apart
// by the result.
std::optional<QColor> SwatchGrid::ColorAt(int index) const {
    if (index < 0 || index >= Count()) {
        return std::nullopt;
    }
    return cells_[index];
}

void SwatchGrid::SetColorAt(int index, std::optional<QColor> color) {
    if (index < 0 || index >= Count()) {
        return;
    }
    cells_[index] = color ? std::optional<QColor>(color->toRgb()) : std::nullopt;
    // The repaint is widened by the margin because the selection and focus frames lie outside the
    // cell.
    update(CellRect(index).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    TellCellChanged(index, QAccessible::NameChanged);
}

int SwatchGrid::IndexOf(const QColor& color) const {
    // rgb() leaves out the alpha, so colours that differ in transparency alone match. An empty
    // cell does not match white, though it is drawn white.
    const QRgb wanted = color.rgb();
    for (int i = 0; i < Count(); ++i) {
        if (cells_[i] && cells_[i]->rgb() == wanted) {
            return i;
        }
    }
    return -1;
}

void SwatchGrid::SetSelectedIndex(int index) {
    const int was = selected_;
    const int cursorWas = cursor_;
    // Any index out of range clears the mark. The cursor then stays where it was, so the keyboard
    // keeps its place.
    selected_ = (index >= 0 && index < Count()) ? index : -1;
    if (selected_ >= 0) {
        cursor_ = selected_;
    }
    update();
    if (selected_ != was) {
        // Both the cell that lost the mark and the one that gained it are reported;
        // TellCellChanged passes over -1 when there was or is none.
        TellCellChanged(was, QAccessible::StateChanged);
        TellCellChanged(selected_, QAccessible::StateChanged);
    }
    if (cursor_ != cursorWas) {
        TellFocusedCell();
    }
}

void SwatchGrid::ClickCell(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    setFocus(Qt::OtherFocusReason);
    Activate(index);
}

void SwatchGrid::TellFocusedCell() {
    // The focus is checked here because focusInEvent queues this call, and the focus may have
    // moved on before it runs.
    if (!hasFocus() || !QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(cursor_);
    QAccessible::updateAccessibility(&event);
}

void SwatchGrid::TellCellChanged(int index, QAccessible::Event change) {
    if (index < 0 || !QAccessible::isActive()) {
        return;
    }
    if (change == QAccessible::StateChanged) {
        QAccessible::State selected;
        // This names the state that changed, not its new value, so it serves for gaining and
        // losing the mark alike.
        selected.selected = true;
        QAccessibleStateChangeEvent event(this, selected);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
        return;
    }
    QAccessibleEvent event(this, change);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

// Cells are numbered along the rows: with 8 columns, index 9 is column 1 of row 1, at x = 3 + 27 =
// 30 and y = 3 + 23 = 26.
QRect SwatchGrid::CellRect(int index) const {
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
    for (int i = 0; i < Count(); ++i) {
        const QRect cell = CellRect(i);
        painter.fillRect(cell, cells_[i].value_or(Qt::white));
        painter.setPen(frame);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    if (selected_ >= 0) {
        // Two outlines, two pixels and one pixel outside the cell, leave its colour uncovered; the
        // inner one in the window's colour sets the mark off from the cell.
        const QRect mark = CellRect(selected_).adjusted(-2, -2, 1, 1);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.drawRect(mark);
        painter.setPen(QPen(palette().color(QPalette::Window), 1));
        painter.drawRect(mark.adjusted(1, 1, -1, -1));
    }
    DrawFocusFrame(painter, *this,
                   CellRect(cursor_).adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

int SwatchGrid::CellAt(QPoint position) const {
    for (int i = 0; i < Count(); ++i) {
        // Each cell also takes clicks two pixels around it. Of the five pixels in a gap the middle
        // one belongs to no cell and gives -1.
        if (CellRect(i).adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2).contains(position)) {
            return i;
        }
    }
    return -1;
}

void SwatchGrid::Activate(int index) {
    const bool moved = index != cursor_;
    // The cursor moves before the signal, so a handler that selects this same cell finds it in
    // place and causes no second focus message. Callers pass a valid index.
    cursor_ = index;
    update();
    if (moved) {
        TellFocusedCell();
    }
    emit CellActivated(index);
}

void SwatchGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = CellAt(event->position().toPoint());
    if (index < 0) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    Activate(index);
}

void SwatchGrid::keyPressEvent(QKeyEvent* event) {
    // Keypad arrows carry KeypadModifier and are let through; with Shift, Ctrl or Alt the key goes
    // to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int last = Count() - 1;
    int target = -1;
    switch (event->key()) {
        case Qt::Key_Left:
            // Left and Right run on across row ends, while Up and Down stay put at the edge: with
            // 8 columns and 2 rows, Down takes 3 to 11 and leaves 11 alone. A key that cannot move
            // still activates the cell.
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
    Activate(target);
}

void SwatchGrid::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
    // Qt tells screen readers that the grid has the focus once this handler has returned; the
    // cell the keyboard stands on comes after.
    QMetaObject::invokeMethod(this, &SwatchGrid::TellFocusedCell, Qt::QueuedConnection);
}

void SwatchGrid::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}
