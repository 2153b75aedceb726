// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colorbox/colorentry.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include "platform/application/qcolorconversion.h"

// Paints one colour entry as background, framed swatch and label, and measures it for the open
// list. The delegate reads colour and label from the model item and hands them to PaintColorEntry.
// Painting and sizeHint both place the label through LabelRect, so a change to the geometry there
// reaches both.
TColor SwatchFrameColor(TColor color, bool selected) {
    // The comparison is strict: a channel of 192 keeps the white or own-colour frame, 193 turns it
    // black.
    if (RedOf(color) > 192 || GreenOf(color) > 192 || BlueOf(color) > 192) {
        return clBlack;
    }
    return selected ? clWhite : color;
}

QRect SwatchRect(const QRect& entry) {
    // An entry 16 pixels high gets a 14 by 14 swatch, leaving one pixel free above and below.
    const int side = entry.height() - 2;
    return QRect(entry.left() + 1, entry.top() + 1, side, side);
}

QRect LabelRect(const QRect& entry) {
    const QRect swatch = SwatchRect(entry);
    // For an entry at x 0 and 16 high the label starts at 1 + 14 + 5 = 20. The two-point
    // constructor includes the bottom right corner, so the right edge stays the entry's own.
    return QRect(QPoint(swatch.left() + swatch.width() + 5, entry.top()), entry.bottomRight());
}

void PaintColorEntry(QPainter& painter, const QRect& entry, TColor color, const QString& label,
                     bool selected, const QPalette& palette, const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(entry, palette.brush(selected ? QPalette::Highlight : QPalette::Base));

    // A system colour is framed by what it shows as, like any other.
    const QColor shown = ColorToQColor(color);
    const QRect swatch = SwatchRect(entry);
    // The frame is the full swatch filled first; the next fill, one pixel smaller on every side,
    // leaves a one-pixel ring of it. SwatchFrameColor needs plain channels, hence the conversion
    // back from the shown colour.
    painter.fillRect(swatch, ColorToQColor(SwatchFrameColor(QColorToColor(shown), selected)));
    painter.fillRect(swatch.adjusted(1, 1, -1, -1), shown);

    painter.setFont(font);
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(LabelRect(entry), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     label);
    painter.restore();
}

ColorEntryDelegate::ColorEntryDelegate(QWidget* box) : QStyledItemDelegate(box), box_(box) {}

void ColorEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QPalette palette = option.palette;
    if (!(option.state & QStyle::State_Enabled)) {
        // PaintColorEntry asks for brushes without naming a group, so switching the current group
        // is enough to grey a disabled entry.
        palette.setCurrentColorGroup(QPalette::Disabled);
    }
    PaintColorEntry(*painter, option.rect, index.data(kColorRole).toInt(),
                    index.data(Qt::DisplayRole).toString(),
                    (option.state & QStyle::State_Selected) != 0, palette, box_->font());
}

QSize ColorEntryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // Only the label's left edge is read from this rectangle, so its zero width does not matter.
    const QRect entry(0, 0, 0, itemHeight_);
    const int labelLeft = LabelRect(entry).left();
    const int labelWidth =
        QFontMetrics(box_->font()).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return QSize(labelLeft + labelWidth + 2, itemHeight_);
}
