// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/huesaturationfield.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/colordialog/colordialogaccessible.h"
#include "platform/colordialog/focusframe.h"
#include "platform/colordialog/hls.h"

namespace {

// Lets the user pick hue across and saturation upwards on a picture painted once. Mouse and arrow
// keys both end in Pick, which stores the clamped place through SetHueSaturation and then emits
// Picked. The owner sets the place with SetHueSaturation alone, which emits nothing, so answering
// Picked with it cannot loop.
constexpr int kWidth = hls::kHueCount;
constexpr int kHeight = 200;
// Room for the dark outline next to the picture and the focus frame at the widget's edge.
constexpr int kFrame = 2;

// Drawn at the middle luminance, 120, so the picture stays valid whatever the luminance bar shows.
// The top row has saturation 240, the bottom row 0.
QImage PaintSpectrum() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        const int saturation = hls::kScale - y * hls::kScale / (kHeight - 1);
        for (int x = 0; x < kWidth; ++x) {
            const hls::Rgb rgb = hls::ToRgb({x, hls::kScale / 2, saturation});
            image.setPixel(x, y, qRgb(rgb.red, rgb.green, rgb.blue));
        }
    }
    return image;
}

}  // namespace

HueSaturationField::HueSaturationField(QWidget* parent)
    : QWidget(parent), spectrum_(PaintSpectrum()) {
    colordialog::InstallAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::CrossCursor);
}

// Hue is clamped, not wrapped, so stepping left from 0 stays at 0. Screen readers hear only of
// real moves; the owner's echo after a pick is silent.
void HueSaturationField::SetHueSaturation(int hue, int saturation) {
    const bool moved = std::clamp(hue, 0, hls::kHueCount - 1) != hue_ ||
                       std::clamp(saturation, 0, hls::kScale) != saturation_;
    hue_ = std::clamp(hue, 0, hls::kHueCount - 1);
    saturation_ = std::clamp(saturation, 0, hls::kScale);
    update();
    if (moved && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QRect HueSaturationField::SpectrumRect() const {
    return {kFrame, kFrame, kWidth, kHeight};
}

// One pixel per hue, but 200 rows for 241 saturations, so neighbouring saturations can share a
// row.
QPoint HueSaturationField::PointOf(int hue, int saturation) const {
    const QRect area = SpectrumRect();
    return {area.left() + hue * (area.width() - 1) / (hls::kHueCount - 1),
            area.top() + (hls::kScale - saturation) * (area.height() - 1) / hls::kScale};
}

QSize HueSaturationField::sizeHint() const {
    return {kWidth + 2 * kFrame, kHeight + 2 * kFrame};
}

void HueSaturationField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = SpectrumRect();
    painter.drawImage(area.topLeft(), spectrum_);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline reaches one pixel past the rectangle's size, so this shift puts it just
    // outside the picture on all sides.
    painter.drawRect(area.adjusted(-1, -1, 0, 0));

    // A cross with a gap in the middle, so the colour under it stays visible.
    const QPoint centre = PointOf(hue_, saturation_);
    // Keeps the arms of a cross near the edge off the outline. It is lifted again below, because
    // the focus frame lies outside this area.
    painter.setClipRect(area);
    painter.setPen(QPen(Qt::black, 2));
    constexpr int kGapHalf = 3;
    constexpr int kArm = 8;
    painter.drawLine(centre.x() - kGapHalf - kArm, centre.y(), centre.x() - kGapHalf, centre.y());
    painter.drawLine(centre.x() + kGapHalf, centre.y(), centre.x() + kGapHalf + kArm, centre.y());
    painter.drawLine(centre.x(), centre.y() - kGapHalf - kArm, centre.x(), centre.y() - kGapHalf);
    painter.drawLine(centre.x(), centre.y() + kGapHalf, centre.x(), centre.y() + kGapHalf + kArm);
    painter.setClipping(false);

    DrawFocusFrame(painter, *this, rect());
}

// Inverts PointOf with rounding: row 100 gives saturation 119, which PointOf puts back on row 100.
// Clamping lets a drag go on beyond the widget and stick to the nearest edge.
void HueSaturationField::PickAt(QPoint position) {
    const QRect area = SpectrumRect();
    const int x = std::clamp(position.x() - area.left(), 0, area.width() - 1);
    const int y = std::clamp(position.y() - area.top(), 0, area.height() - 1);
    const int hue = (x * (hls::kHueCount - 1) + (area.width() - 1) / 2) / (area.width() - 1);
    const int saturation =
        hls::kScale - (y * hls::kScale + (area.height() - 1) / 2) / (area.height() - 1);
    Pick(hue, saturation);
}

void HueSaturationField::Pick(int hue, int saturation) {
    SetHueSaturation(hue, saturation);
    // Sends the stored values, so receivers get them within range, even when the place did not
    // change.
    emit Picked(hue_, saturation_);
}

void HueSaturationField::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    PickAt(event->position().toPoint());
}

void HueSaturationField::mouseMoveEvent(QMouseEvent* event) {
    // Move events name no single button, so the held ones are asked.
    if (event->buttons() & Qt::LeftButton) {
        PickAt(event->position().toPoint());
    }
}

void HueSaturationField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            // Keys move by one step, which reaches saturations that fall between the mouse's rows.
            Pick(hue_ - 1, saturation_);
            break;
        case Qt::Key_Right:
            Pick(hue_ + 1, saturation_);
            break;
        case Qt::Key_Up:
            Pick(hue_, saturation_ + 1);
            break;
        case Qt::Key_Down:
            Pick(hue_, saturation_ - 1);
            break;
        default:
            // Other keys are passed on, so that Escape, for one, still reaches the dialog.
            QWidget::keyPressEvent(event);
    }
}
