// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolbar/toolbutton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "platform/application/eventhandler.h"
#include "platform/toolbar/toolbaraccessible.h"

namespace {

// A fresh separator is as wide as tool bars make their separators.
constexpr int kSeparatorWidth = 8;

}  // namespace

TToolButton::TToolButton(QWidget* parent) : QToolButton(parent) {
    toolbar::InstallAccessibility();
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Every click, by mouse or by click(), passes through RaiseClick before OnClick is emitted.
    connect(this, &QAbstractButton::clicked, this, &TToolButton::RaiseClick);
    ShowLook();
}

void TToolButton::SetImageIndex(int index) {
    if (index == imageIndex_) {
        return;
    }
    imageIndex_ = index;
    // A hidden button loads no image yet; on a tool bar, the bar calls SetLook when the button is
    // shown, and that sets the image.
    if (isVisible()) {
        ShowImage();
    }
}

void TToolButton::SetHint(const QString& hint) {
    hint_ = hint;
    ShowLook();
}

void TToolButton::SetCaption(const QString& caption) {
    caption_ = caption;
    ShowLook();
}

void TToolButton::SetStyle(TToolButtonStyle style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    const bool separator = IsSeparator();
    // Clicks on a separator belong to the bar behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents, separator);
    // A width given before the style is kept; only a button that was never resized gets the
    // default.
    if (separator && !testAttribute(Qt::WA_Resized)) {
        resize(kSeparatorWidth, height());
    }
    // Hint, caption, accessible name and icon all depend on whether this is a separator, so they
    // are set anew in both directions.
    ShowLook();
    ShowImage();
    update();
}

void TToolButton::SetLook(const ButtonLook& look) {
    look_ = look;
    ShowLook();
    ShowImage();
}

void TToolButton::ShowLook() {
    const bool showHint = look_.showHint && !IsSeparator();
    const bool showCaption = look_.showCaption && !IsSeparator();
    setAutoRaise(look_.flat);
    setToolTip(showHint ? hint_ : QString());
    setToolButtonStyle(showCaption ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // A hidden caption is not set as text, where an '&' would make a shortcut of it.
    setText(showCaption ? caption_ : QString());
    // A separator is no control: its caption names nothing.
    setAccessibleName(IsSeparator() ? QString() : hint_.isEmpty() ? caption_ : hint_);
}

void TToolButton::ShowImage() {
    if (!look_.images || IsSeparator()) {
        setIcon(QIcon());
        return;
    }
    // An index outside the list gives an empty icon, so the button then shows no image.
    setIconSize(look_.images->ImageSize());
    setIcon(look_.images->Icon(imageIndex_));
}

void TToolButton::SetOnRowBreak(bool onBreak) {
    // The bar calls this at every placing, so an unchanged state must not cause a repaint.
    if (onBreak == onRowBreak_) {
        return;
    }
    onRowBreak_ = onBreak;
    update();
}

void TToolButton::RaiseClick() {
    // click() called from code does not pass through hitButton, so separators are refused here as
    // well.
    if (IsSeparator()) {
        return;
    }
    platform::InvokeHandler([this] { emit OnClick(this); });
}

bool TToolButton::hitButton(const QPoint& pos) const {
    return !IsSeparator() && QToolButton::hitButton(pos);
}

void TToolButton::paintEvent(QPaintEvent* event) {
    if (!IsSeparator()) {
        QToolButton::paintEvent(event);
        return;
    }
    // The separator keeps its place among the items but paints nothing.
    if (onRowBreak_) {
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // The flag describes the bar's direction, not the line's: in a horizontal bar the style draws
    // an upright separator.
    option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, parentWidget());
}
