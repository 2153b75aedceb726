// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/luminancebar.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

#include "platform/colordialog/colordialogaccessible.h"
#include "platform/colordialog/focusframe.h"
#include "platform/colordialog/hls.h"

namespace {

// Paints a column of colours with an arrow beside it and turns clicks, drags and keys into a
// luminance from 0 to hls::kScale. Mouse input goes through PickAt to Pick, keys go straight to
// Pick, and Pick clamps the value, tells screen readers and raises Picked. SetValues shares the
// clamp and TellValue but raises no signal. BarRect gives drawing and picking the same geometry.
constexpr int kBarWidth = 14;
constexpr int kHeight = 200;
constexpr int kFrame = 2;
constexpr int kArrowWidth = 8;
constexpr int kPageStep = 10;

}  // namespace

LuminanceBar::LuminanceBar(QWidget* parent) : QWidget(parent) {
    colordialog::InstallAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetValues(0, 0, 0);
}

void LuminanceBar::SetValues(int hue, int saturation, int luminance) {
    const int was = luminance_;
    luminance_ = std::clamp(luminance, 0, hls::kScale);
    TellValue(was);
    // The image spans the whole range of luminances, so a change of luminance alone keeps it. hue_
    // and saturation_ start at -1, which makes the constructor's call build the first image.
    if (hue != hue_ || saturation != saturation_ || bar_.isNull()) {
        hue_ = hue;
        saturation_ = saturation;
        bar_ = QImage(1, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            // Dividing by kHeight - 1 puts both ends of the range on a row: with a scale of 240,
            // row 0 gives 240, row 100 gives 120 and row 199 gives 0.
            const int value = hls::kScale - y * hls::kScale / (kHeight - 1);
            const hls::Rgb rgb = hls::ToRgb({hue, value, saturation});
            bar_.setPixel(0, y, qRgb(rgb.red, rgb.green, rgb.blue));
        }
    }
    update();
}

QRect LuminanceBar::BarRect() const {
    return {kFrame, kFrame, kBarWidth, kHeight};
}

int LuminanceBar::YOf(int luminance) const {
    const QRect bar = BarRect();
    return bar.top() + (hls::kScale - luminance) * (bar.height() - 1) / hls::kScale;
}

QSize LuminanceBar::sizeHint() const {
    return {kFrame + kBarWidth + 2 + kArrowWidth + kFrame, kHeight + 2 * kFrame};
}

void LuminanceBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bar = BarRect();
    painter.drawImage(bar, bar_);
    painter.setPen(palette().color(QPalette::Dark));
    // drawRect reaches one pixel beyond the rectangle's width and height, so the outline lands
    // just outside the colours.
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));

    const int y = YOf(luminance_);
    const int x = bar.right() + 2;
    QPolygon arrow;
    arrow << QPoint(x, y) << QPoint(x + kArrowWidth, y - kArrowWidth / 2)
          << QPoint(x + kArrowWidth, y + kArrowWidth / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawPolygon(arrow);

    DrawFocusFrame(painter, *this, rect());
}

void LuminanceBar::PickAt(int y) {
    const QRect bar = BarRect();
    const int offset = std::clamp(y - bar.top(), 0, bar.height() - 1);
    // Half the divisor is added to round to the nearest step: offset 100 gives 24099 / 199 = 121,
    // hence 119. There are fewer rows than luminances, so some values are reached by key but not
    // by mouse.
    Pick(hls::kScale - (offset * hls::kScale + (bar.height() - 1) / 2) / (bar.height() - 1));
}

void LuminanceBar::Pick(int luminance) {
    const int was = luminance_;
    luminance_ = std::clamp(luminance, 0, hls::kScale);
    update();
    TellValue(was);
    // Raised even when the clamp leaves the value as it was, as with Up at the top; TellValue
    // stays silent then.
    emit Picked(luminance_);
}

void LuminanceBar::TellValue(int was) {
    if (luminance_ != was && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, luminance_);
        QAccessible::updateAccessibility(&event);
    }
}

void LuminanceBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    PickAt(event->position().toPoint().y());
}

void LuminanceBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        PickAt(event->position().toPoint().y());
    }
}

void LuminanceBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            Pick(luminance_ + 1);
            break;
        case Qt::Key_Down:
            Pick(luminance_ - 1);
            break;
        case Qt::Key_PageUp:
            Pick(luminance_ + kPageStep);
            break;
        case Qt::Key_PageDown:
            Pick(luminance_ - kPageStep);
            break;
        case Qt::Key_Home:
            Pick(hls::kScale);
            break;
        case Qt::Key_End:
            Pick(0);
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}
