#include "ui/gradientpreview.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kMargin = 4;
}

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
    return {std::max(width, 200) + 2 * kMargin, metrics.height() + 2 * kMargin};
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
