// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the magnifier beside the pointer shows: the pixels around it, enlarged, and the
// values of the one under it. Which pixels, and where the magnifier goes, are left to the road.

#include <QWidget>

#include <cstdint>

#include "platform/screenpick/pixelgrid.h"

namespace screenpick {

// The pixels the magnifier shows on each side of the pointer's.
inline constexpr int kMagnifierRadius = 7;

// "빨강 255  녹색 128  파랑 0": the colour's values as the colour dialog's boxes name them.
QString ValuesText(std::uint32_t rgb);

// A window of its own that never takes the focus or the pointer, above every other window.
class Magnifier : public QWidget {
    Q_OBJECT
  public:
    explicit Magnifier(QWidget* parent = nullptr);

    void SetGrid(const MagnifiedGrid& grid);
    const MagnifiedGrid& Grid() const { return grid_; }
    // The text below the cells: the values of the pointer's pixel, or that there is none.
    QString Caption() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int CellSize() const;
    QRect CellsRect() const;

    MagnifiedGrid grid_;
};

}  // namespace screenpick
