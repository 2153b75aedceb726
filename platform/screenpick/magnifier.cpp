// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpick/magnifier.h"

#include <QPainter>

#include <algorithm>

namespace screenpick {

namespace {

constexpr int kMargin = 4;
const QString kHint = QStringLiteral("클릭·Enter: 고르기  Esc: 그만두기");

QColor ColorOf(std::uint32_t rgb) {
    // QRgb holds alpha in its top byte; it is filled in as opaque here.
    return QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
}

}  // namespace

QString ValuesText(std::uint32_t rgb) {
    // Red is the highest of the three bytes: 0xFF8000 gives 255, 128 and 0.
    return QStringLiteral("빨강 %1  녹색 %2  파랑 %3")
        .arg((rgb >> 16) & 0xFF)
        .arg((rgb >> 8) & 0xFF)
        .arg(rgb & 0xFF);
}

// Being transparent for input lets clicks fall through to the window beneath, and the attribute
// set below keeps showing it from activating it.
Magnifier::Magnifier(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
    setObjectName(QStringLiteral("screenPickMagnifier"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("화면에서 색 고르기"));
    grid_.radius = kMagnifierRadius;
    // The cells start without colours, so a paint or Caption() before the first SetGrid finds a
    // full grid that reads as off the screen.
    grid_.cells.assign(static_cast<std::size_t>(grid_.Side() * grid_.Side()), std::nullopt);
    resize(sizeHint());
}

void Magnifier::SetGrid(const MagnifiedGrid& grid) {
    grid_ = grid;
    update();
}

QString Magnifier::Caption() const {
    if (const auto centre = grid_.Centre()) {
        // Padding to six digits keeps leading zeros: 0x00FF80 becomes "#00FF80". toUpper touches
        // only the hexadecimal part.
        return ValuesText(*centre) +
               QStringLiteral("  #%1").arg(*centre, 6, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("화면 밖");
}

int Magnifier::CellSize() const {
    // Cells follow the font: a text height of 18 gives cells of 9 pixels and a square of 15 * 9 =
    // 135.
    return std::max(fontMetrics().height() / 2, 6);
}

QRect Magnifier::CellsRect() const {
    // Uses the fixed radius, while paintEvent walks grid_.radius; a grid fills this square exactly
    // only when the two are equal.
    const int side = CellSize() * (2 * kMagnifierRadius + 1);
    return {(width() - side) / 2, kMargin, side, side};
}

QSize Magnifier::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int side = CellSize() * (2 * kMagnifierRadius + 1);
    // The sample has three digits for each value, so the width does not depend on the colour
    // shown.
    const int text = std::max({metrics.horizontalAdvance(ValuesText(0xFFFFFF) + "  #FFFFFF"),
                               metrics.horizontalAdvance(kHint), side});
    // The three margins lie above the cells, between cells and caption, and below the hint;
    // paintEvent lays its parts out by the same sums, so change both together.
    return {text + 2 * kMargin, side + 2 * metrics.height() + 3 * kMargin};
}

void Magnifier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().toolTipBase());
    painter.setPen(palette().toolTipText().color());
    // drawRect's outline reaches one pixel past the rectangle's width and height, hence the -1 to
    // keep it inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect cells = CellsRect();
    const int size = CellSize();
    // Offsets count from the pointer's pixel, so (0, 0) is the middle cell.
    for (int dy = -grid_.radius; dy <= grid_.radius; ++dy) {
        for (int dx = -grid_.radius; dx <= grid_.radius; ++dx) {
            const QRect cell(cells.left() + (dx + grid_.radius) * size,
                             cells.top() + (dy + grid_.radius) * size, size, size);
            if (const auto rgb = grid_.At(dx, dy)) {
                painter.fillRect(cell, ColorOf(*rgb));
            } else {
                // A cell without a colour is hatched, so it cannot be taken for a plain grey
                // pixel.
                painter.fillRect(cell, QBrush(Qt::gray, Qt::BDiagPattern));
            }
        }
    }
    // The pointer's pixel, framed in black and white so that it shows on any colour.
    const QRect centre(cells.left() + grid_.radius * size, cells.top() + grid_.radius * size, size,
                       size);
    // Drawn after all the cells, which would otherwise cover the frames. The black outline runs
    // just outside the centre cell and the white one a pixel further out, so the cell's own colour
    // stays whole.
    painter.setPen(Qt::black);
    painter.drawRect(centre.adjusted(-1, -1, 0, 0));
    painter.setPen(Qt::white);
    painter.drawRect(centre.adjusted(-2, -2, 1, 1));

    painter.setPen(palette().toolTipText().color());
    const int line = fontMetrics().height();
    // bottom() is the last row inside the cells, so the + 1 steps past it.
    const QRect caption(kMargin, cells.bottom() + 1 + kMargin, width() - 2 * kMargin, line);
    painter.drawText(caption, Qt::AlignCenter, Caption());
    painter.drawText(caption.translated(0, line), Qt::AlignCenter, kHint);
}

}  // namespace screenpick
