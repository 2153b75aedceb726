#include "platform/toolbar/toolbutton.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "platform/application/eventhandler.h"
#include "platform/toolbar/imagelist.h"
#include "platform/toolbar/toolbar.h"

namespace {

// A fresh separator is as wide as tool bars make their separators.
constexpr int kSeparatorWidth = 8;

}  // namespace

TToolButton::TToolButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QAbstractButton::clicked, this, &TToolButton::RaiseClick);
    TakeBarSettings();
}

void TToolButton::SetImageIndex(int index) {
    if (index == imageIndex_) {
        return;
    }
    imageIndex_ = index;
    if (isVisible()) {
        TakeImage();
    }
}

void TToolButton::SetHint(const QString& hint) {
    hint_ = hint;
    TakeBarSettings();
}

void TToolButton::SetCaption(const QString& caption) {
    caption_ = caption;
    TakeBarSettings();
}

void TToolButton::SetStyle(TToolButtonStyle style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    const bool separator = IsSeparator();
    // Clicks on a separator belong to the bar behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents, separator);
    if (separator && !testAttribute(Qt::WA_Resized)) {
        resize(kSeparatorWidth, height());
    }
    TakeBarSettings();
    TakeImage();
    update();
}

TToolBar* TToolButton::Bar() const {
    return qobject_cast<TToolBar*>(parentWidget());
}

void TToolButton::TakeBarSettings() {
    const TToolBar* bar = Bar();
    const bool showHint = bar && bar->ShowHint() && !IsSeparator();
    const bool showCaption = bar && bar->ShowCaptions() && !IsSeparator();
    setAutoRaise(bar && bar->Flat());
    setToolTip(showHint ? hint_ : QString());
    setToolButtonStyle(showCaption ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // A hidden caption is not set as text, where an '&' would make a shortcut of it.
    setText(showCaption ? caption_ : QString());
    setAccessibleName(hint_.isEmpty() ? caption_ : hint_);
}

void TToolButton::TakeImage() {
    const TToolBar* bar = Bar();
    const TImageList* images = bar ? bar->ImageList() : nullptr;
    if (!images || IsSeparator()) {
        setIcon(QIcon());
        return;
    }
    setIconSize(images->ImageSize());
    setIcon(images->Icon(imageIndex_));
}

void TToolButton::SetOnRowBreak(bool onBreak) {
    if (onBreak == onRowBreak_) {
        return;
    }
    onRowBreak_ = onBreak;
    update();
}

void TToolButton::RaiseClick() {
    if (IsSeparator()) {
        return;
    }
    platform::InvokeHandler([this] { emit OnClick(this); });
}

bool TToolButton::event(QEvent* event) {
    // The image list may be created after the bar and its buttons: it is looked up when the
    // button is about to be shown.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        TakeBarSettings();
        TakeImage();
    }
    return QToolButton::event(event);
}

bool TToolButton::hitButton(const QPoint& pos) const {
    return !IsSeparator() && QToolButton::hitButton(pos);
}

void TToolButton::paintEvent(QPaintEvent* event) {
    if (!IsSeparator()) {
        QToolButton::paintEvent(event);
        return;
    }
    if (onRowBreak_) {
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, parentWidget());
}
