// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how one entry of the colour box is drawn; which entries there are is left to the box.

#include <QRect>
#include <QStyledItemDelegate>

#include "markup/color.h"

class QFont;
class QPainter;
class QPalette;
class QString;

// The frame of an entry's swatch: black around a colour with any channel above 192, so that
// light colours stand out; otherwise white when the entry is drawn selected, else the colour
// itself. `color` is a plain colour ($00BBGGRR).
TColor SwatchFrameColor(TColor color, bool selected);

// The swatch of an entry drawn in `entry`: a square as high as the entry, inset by one pixel on
// every side, at its left.
QRect SwatchRect(const QRect& entry);
// Where the label goes: from 5 pixels right of the swatch to the entry's right edge.
QRect LabelRect(const QRect& entry);

// Draws one entry of the colour box: background, framed swatch and label, vertically centred.
void PaintColorEntry(QPainter& painter, const QRect& entry, TColor color, const QString& label,
                     bool selected, const QPalette& palette, const QFont& font);

// The item role that holds an entry's colour value in the box's items.
inline constexpr int kColorRole = Qt::UserRole;

// Draws the entries of the open list with PaintColorEntry, each `itemHeight` pixels high.
class ColorEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit ColorEntryDelegate(QWidget* box);

    void SetItemHeight(int height) { itemHeight_ = height; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    QWidget* box_;
    int itemHeight_ = 16;
};
