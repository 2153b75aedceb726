// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how a grid of colour cells is drawn and moved through; what a cell's colour means is
// left to the window.

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

// A grid of colour cells, any of which may be empty (drawn as a blank white cell). One cell
// may be marked selected. A click, an arrow key or the space bar activates a cell; what that
// means is up to the window.
class SwatchGrid : public QWidget {
    Q_OBJECT
  public:
    SwatchGrid(int columns, int rows, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(cells_.size()); }
    std::optional<QColor> ColorAt(int index) const;
    void SetColorAt(int index, std::optional<QColor> color);
    // The first cell holding the colour (RGB compared), or -1.
    int IndexOf(const QColor& color) const;

    int SelectedIndex() const { return selected_; }
    // -1 clears the mark.
    void SetSelectedIndex(int index);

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

    int columns_;
    int rows_;
    std::vector<std::optional<QColor>> cells_;
    int selected_ = -1;
    // Where the keyboard stands; follows the selection.
    int cursor_ = 0;
};
