// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gradientpreview.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMargin = 4;
// A long line wraps at the width of this many syllables of the font: a full line of the field,
// 128 syllables, shows in four lines, and the dialog stays narrow enough for a small screen.
constexpr int kSyllablesPerLine = 32;
constexpr int kNarrowestText = 200;
// Between two lines, so that the syllables of one do not touch those of the next.
constexpr int kLineGap = 2;
}  // namespace

TGradientPreview::TGradientPreview(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TGradientPreview::SetRuns(Runs runs) {
    runs_ = std::move(runs);
    updateGeometry();
    update();
}

void TGradientPreview::SetBackground(const QColor& color) {
    background_ = color;
    update();
}

QString TGradientPreview::Text() const {
    QString text;
    for (const auto& [run, color] : runs_) {
        text += run;
    }
    return text;
}

qreal TGradientPreview::LayOut(QTextLayout& layout, qreal width) const {
    layout.setText(Text());
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const auto& [run, color] : runs_) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = static_cast<int>(run.size());
        range.format.setForeground(color);
        formats << range;
        start += range.length;
    }
    layout.setFormats(formats);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.lineNumber() > 0) {
            height += kLineGap;
        }
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // An empty text still takes the height of a line.
    return std::max(height, QFontMetricsF(font()).height());
}

qreal TGradientPreview::WidestLine() const {
    return kSyllablesPerLine * QFontMetricsF(font()).horizontalAdvance(QStringLiteral("가"));
}

int TGradientPreview::heightForWidth(int width) const {
    QTextLayout layout;
    return static_cast<int>(std::ceil(LayOut(layout, width - 2 * kMargin))) + 2 * kMargin;
}

QSize TGradientPreview::sizeHint() const {
    const qreal natural = QFontMetricsF(font()).horizontalAdvance(Text());
    const int width =
        static_cast<int>(std::ceil(std::clamp<qreal>(natural, kNarrowestText, WidestLine()))) +
        2 * kMargin;
    return {width, heightForWidth(width)};
}

QSize TGradientPreview::minimumSizeHint() const {
    const int width = kNarrowestText + 2 * kMargin;
    return {width, heightForWidth(width)};
}

QPointF TGradientPreview::Origin(qreal textHeight) const {
    // Lines of the widget's own height when it is given more than they need: centred.
    return {kMargin, std::max<qreal>(kMargin, (height() - textHeight) / 2)};
}

QRectF TGradientPreview::CharacterRect(int position) const {
    QTextLayout layout;
    const QPointF origin = Origin(LayOut(layout, width() - 2 * kMargin));
    const QTextLine line = layout.lineForTextPosition(position);
    if (!line.isValid()) {
        return {};
    }
    const qreal left = line.cursorToX(position);
    const qreal right = line.cursorToX(position + 1);
    return QRectF(left, line.y(), right - left, line.height()).translated(origin);
}

void TGradientPreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    QTextLayout layout;
    const QPointF origin = Origin(LayOut(layout, width() - 2 * kMargin));
    layout.draw(&painter, origin);
}

void TGradientPreview::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
