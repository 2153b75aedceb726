// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolbar/toolbar.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <vector>

#include "platform/toolbar/imagelist.h"
#include "platform/toolbar/toolbaraccessible.h"
#include "platform/toolbar/toolbarlayout.h"
#include "platform/toolbar/toolbutton.h"

TToolBar::TToolBar(QWidget* parent) : QWidget(parent) {
    toolbar::InstallAccessibility();
    setFocusPolicy(Qt::NoFocus);
    // ParentChange reports only later changes of parent, so the first one is followed from here.
    FollowParent(parent);
}

void TToolBar::SetImages(const QString& name) {
    if (name == images_) {
        return;
    }
    images_ = name;
    // With the old list forgotten, the call below makes ImageList look up the new name.
    imageList_ = nullptr;
    ButtonsTakeLook();
}

TImageList* TToolBar::ImageList() const {
    // As long as no list is found, each call searches again. The QPointer turns null when the list
    // is destroyed, so a successor of the same name is found as well.
    if (!imageList_ && !images_.isEmpty()) {
        // The connection to the former list goes first, or its changes would still reach this bar.
        QObject::disconnect(imageListChanged_);
        imageList_ = window()->findChild<TImageList*>(images_);
        if (imageList_) {
            auto* self = const_cast<TToolBar*>(this);
            imageListChanged_ =
                connect(imageList_, &TImageList::Changed, self, &TToolBar::ButtonsTakeLook);
        }
    }
    return imageList_;
}

void TToolBar::SetButtonWidth(int width) {
    buttonWidth_ = width;
    // The setters that affect geometry only ask for a placing; those that affect appearance alone
    // hand the buttons a new look instead.
    RequestPlacing();
}

void TToolBar::SetButtonHeight(int height) {
    buttonHeight_ = height;
    RequestPlacing();
}

void TToolBar::SetFlat(bool flat) {
    flat_ = flat;
    ButtonsTakeLook();
}

void TToolBar::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    RequestPlacing();
}

void TToolBar::SetWrapable(bool wrapable) {
    wrapable_ = wrapable;
    RequestPlacing();
}

void TToolBar::SetShowHint(bool show) {
    showHint_ = show;
    ButtonsTakeLook();
}

void TToolBar::SetShowCaptions(bool show) {
    showCaptions_ = show;
    ButtonsTakeLook();
}

QList<QWidget*> TToolBar::Items() const {
    QList<QWidget*> items;
    for (const QPointer<QWidget>& child : created_) {
        // Skips children that were destroyed, that moved to another parent, or that are windows of
        // their own, such as a dialog parented to the bar.
        if (!child || child->parentWidget() != this || child->isWindow()) {
            continue;
        }
        // isHidden() is also true of a child that was never shown yet. Only together with the
        // explicit flag does it mean that someone hid the child, so new children count as items
        // before the bar first appears.
        const bool hiddenOnPurpose =
            child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden();
        if (!hiddenOnPurpose) {
            items.append(child);
        }
    }
    return items;
}

ButtonLook TToolBar::Look() const {
    return {flat_, showHint_, showCaptions_, ImageList()};
}

void TToolBar::ButtonsTakeLook() {
    const ButtonLook look = Look();
    // Only direct children are asked, so buttons nested in another control on the bar keep their
    // own look.
    for (TToolButton* button : findChildren<TToolButton*>(Qt::FindDirectChildrenOnly)) {
        button->SetLook(look);
    }
}

QSize TToolBar::sizeHint() const {
    return {width(), autoSize_ ? rows_ * buttonHeight_ : height()};
}

bool TToolBar::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded: {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) {
                // ChildAdded arrives while the child's constructor is still running, so nothing
                // beyond its being a widget can be relied on here. The placing is posted and meets
                // the finished child.
                created_.append(static_cast<QWidget*>(child));
                child->installEventFilter(this);
                RequestPlacing();
            }
            break;
        }
        case QEvent::ChildRemoved: {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // The child may be in the middle of its destruction, so it is only compared as a
            // pointer. Entries that are already null go with it.
            created_.removeIf([child](const QPointer<QWidget>& w) { return !w || w == child; });
            RequestPlacing();
            break;
        }
        case QEvent::ParentChange:
            FollowParent(parentWidget());
            break;
        case QEvent::LayoutRequest:
        // LayoutRequest is the event RequestPlacing posts, so the deferred placings end up here.
        case QEvent::Show:
        case QEvent::Polish:
            Align();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

bool TToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == followed_ && event->type() == QEvent::Resize) {
        // Follows the parent's width at once, without waiting for the event loop.
        Align();
    } else if (watched->parent() == this) {
        // The image list may be created after the bar and its buttons: it is looked up when a
        // button is about to be shown.
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
            if (auto* button = qobject_cast<TToolButton*>(watched)) {
                button->SetLook(Look());
            }
        }
        // The bar's own placing can resize a child and so ask for another one. That ends by
        // itself, because setting an unchanged geometry sends no further resize.
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
                RequestPlacing();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Align();
}

void TToolBar::FollowParent(QWidget* parent) {
    if (parent == followed_) {
        return;
    }
    // The filter must leave the old parent, or its resizes would go on reaching this bar.
    if (followed_) {
        followed_->removeEventFilter(this);
    }
    followed_ = parent;
    if (followed_) {
        followed_->installEventFilter(this);
    }
    RequestPlacing();
}

void TToolBar::Align() {
    // Setting the geometry below can call resizeEvent, which calls Align again; the flag stops
    // that recursion.
    if (aligning_) {
        return;
    }
    aligning_ = true;
    const int barWidth = (parentWidget() && !isWindow()) ? parentWidget()->width() : width();
    // The items are placed before the height is set, because the height depends on their rows: 2
    // rows of 22 pixels make a bar 44 high.
    rows_ = PlaceItems(barWidth);
    const int barHeight = autoSize_ ? rows_ * buttonHeight_ : height();
    if (!isWindow()) {
        // Inside a parent the bar always returns to the top left corner. As a window it keeps its
        // position, and its size changes only with AutoSize.
        setGeometry(0, 0, barWidth, barHeight);
    } else if (autoSize_) {
        resize(barWidth, barHeight);
    }
    aligning_ = false;
}

int TToolBar::PlaceItems(int barWidth) {
    const QList<QWidget*> items = Items();
    std::vector<toolbar::BarItem> measures;
    measures.reserve(items.size());
    for (QWidget* item : items) {
        auto* button = qobject_cast<TToolButton*>(item);
        const bool separator = button && button->IsSeparator();
        // Only real buttons take the common width. A separator is a TToolButton too, but keeps its
        // own width, as other controls do.
        const int itemWidth = (button && !separator) ? buttonWidth_ : item->width();
        measures.push_back({itemWidth, separator});
    }
    const toolbar::BarPlacement placement = toolbar::PlaceItems(measures, barWidth, wrapable_);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The places match the items index by index, since one measure was pushed for each item.
        // An item in row 1 with a button height of 22 gets its top at 22.
        const toolbar::ItemPlace& place = placement.places[size_t(i)];
        QWidget* item = items[i];
        item->setGeometry(place.left, place.row * buttonHeight_, measures[size_t(i)].width,
                          buttonHeight_);
        // A separator on a row break gives way to the break; it draws again when it fits.
        if (auto* button = qobject_cast<TToolButton*>(item)) {
            button->SetOnRowBreak(!place.shown);
        }
    }
    return placement.rows;
}

void TToolBar::RequestPlacing() {
    // Posting lets several changes in a row finish before the bar is laid out. The event queue
    // owns the event and deletes it.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}
