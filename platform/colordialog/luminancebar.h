// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the luminance is picked with the mouse and the arrow keys; hue and saturation are
// left to huesaturationfield, joining the two to the window.

#include <QImage>
#include <QWidget>

// The bar of luminances (240 at the top, 0 at the bottom) for the chosen hue and saturation,
// with an arrow beside it at the chosen luminance. Mouse and arrow keys move the arrow. To screen
// readers it is a slider of the luminance.
class LuminanceBar : public QWidget {
    Q_OBJECT
  public:
    explicit LuminanceBar(QWidget* parent = nullptr);

    int Luminance() const { return luminance_; }
    // Repaints the bar for the pair and moves the arrow without raising picked.
    void SetValues(int hue, int saturation, int luminance);

    // Moves the arrow as the user does, raising Picked.
    void Pick(int luminance);
    // The height in the bar that stands for the luminance.
    int YOf(int luminance) const;
    QSize sizeHint() const override;

  signals:
    // The user moved the arrow.
    void Picked(int luminance);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QRect BarRect() const;
    void PickAt(int y);
    void TellValue(int was);

    int hue_ = -1;
    int saturation_ = -1;
    int luminance_ = 0;
    QImage bar_;
};
