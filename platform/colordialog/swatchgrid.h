// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how a grid of colour cells is drawn and moved through, and when screen readers hear of
// it; what a cell's colour means is left to the window, the grid's interface for screen readers
// to colordialogaccessible.

#include <QAccessible>
#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

// A grid of colour cells, any of which may be empty (drawn as a blank white cell). One cell
// may be marked selected. A click, an arrow key or the space bar activates a cell; what that
// means is up to the window. To screen readers it is a table of its cells (colordialogaccessible),
// told which cell the keyboard stands on and when a cell's colour or mark changes.
class SwatchGrid : public QWidget {
    Q_OBJECT
  public:
    SwatchGrid(int columns, int rows, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(cells_.size()); }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    std::optional<QColor> ColorAt(int index) const;
    void SetColorAt(int index, std::optional<QColor> color);
    // The first cell holding the colour (RGB compared), or -1.
    int IndexOf(const QColor& color) const;

    int SelectedIndex() const { return selected_; }
    // -1 clears the mark.
    void SetSelectedIndex(int index);

    // The cell the keyboard stands on.
    int CursorIndex() const { return cursor_; }
    // Takes the focus and activates the cell, as a click on it does.
    void ClickCell(int index);

    QRect CellRect(int index) const;
    QSize sizeHint() const override;

  signals:
    void CellActivated(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int CellAt(QPoint position) const;
    void Activate(int index);
    // Tells screen readers which cell the keyboard stands on, while the grid has the focus.
    void TellFocusedCell();
    void TellCellChanged(int index, QAccessible::Event change);

    int columns_;
    int rows_;
    std::vector<std::optional<QColor>> cells_;
    int selected_ = -1;
    // Where the keyboard stands; follows the selection.
    int cursor_ = 0;
};
