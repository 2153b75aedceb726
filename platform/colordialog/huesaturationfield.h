// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how hue and saturation are picked with the mouse and the arrow keys; the luminance is
// left to luminancebar, joining the two to the window.

#include <QImage>
#include <QWidget>

// The field of all hues (left to right, 0 to 239) and saturations (240 at the top, 0 at the
// bottom) at middle luminance, with a cross at the chosen pair. Mouse and arrow keys move it. To
// screen readers it is a colour chooser that tells the pair in its description.
class HueSaturationField : public QWidget {
    Q_OBJECT
  public:
    explicit HueSaturationField(QWidget* parent = nullptr);

    int Hue() const { return hue_; }
    int Saturation() const { return saturation_; }
    // Moves the cross without raising picked.
    void SetHueSaturation(int hue, int saturation);

    // The point of the field that stands for the pair.
    QPoint PointOf(int hue, int saturation) const;
    QSize sizeHint() const override;

  signals:
    // The user moved the cross.
    void Picked(int hue, int saturation);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QRect SpectrumRect() const;
    void PickAt(QPoint position);
    void Pick(int hue, int saturation);

    int hue_ = 0;
    int saturation_ = 0;
    QImage spectrum_;
};
