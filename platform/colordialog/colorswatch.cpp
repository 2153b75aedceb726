// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/colorswatch.h"

#include <QAccessible>
#include <QPainter>

#include "platform/colordialog/colordialogaccessible.h"

// Shows one colour inside a sunken box frame and tells screen readers when it changes.
ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
    colordialog::InstallAccessibility();
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColorSwatch::SetColor(const QColor& color) {
    const QColor was = color_;
    color_ = color.toRgb();
    update();
    // Compared after conversion to RGB, so setting the same colour again announces nothing.
    if (color_ != was && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ColorSwatch::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QFrame opens its own; a widget takes one active
        // painter at a time.
        QPainter painter(this);
        painter.fillRect(contentsRect(), color_);
    }
    QFrame::paintEvent(event);
}
