// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Draws one framed colour; which colour is left to the window.

#include <QColor>
#include <QFrame>

// A framed patch of one colour; to screen readers a picture described by the colour's label.
class ColorSwatch : public QFrame {
    Q_OBJECT
  public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    QSize sizeHint() const override { return {60, 42}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor color_ = Qt::black;
};
