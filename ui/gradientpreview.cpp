// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gradientpreview.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kMargin = 4;
// A long line is shown from its start as far as this width, as the field shows its start.
constexpr int kWidestText = 640;
constexpr int kNarrowestText = 200;
}  // namespace

TGradientPreview::TGradientPreview(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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

QSize TGradientPreview::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = 0;
    for (const auto& [text, color] : runs_) {
        width += metrics.horizontalAdvance(text);
    }
    return {std::clamp(width, kNarrowestText, kWidestText) + 2 * kMargin,
            metrics.height() + 2 * kMargin};
}

void TGradientPreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    int x = kMargin;
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    for (const auto& [text, color] : runs_) {
        painter.setPen(color);
        painter.drawText(x, baseline, text);
        x += metrics.horizontalAdvance(text);
    }
}
