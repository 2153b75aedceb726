// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/menu/popupmenu.h"

#include "platform/application/eventhandler.h"
#include "platform/menu/menuaccessible.h"
#include "platform/menu/shortcut.h"

TPopupMenu::TPopupMenu(QWidget* parent) : QMenu(parent) {
    connect(this, &QMenu::aboutToShow, this,
            [this] { platform::InvokeHandler([this] { emit OnPopup(this); }); });
}

TMenuItem* TPopupMenu::FindShortCut(int shortCut) const {
    if (shortCut == 0) {
        return nullptr;
    }
    for (QAction* action : actions()) {
        auto* item = qobject_cast<TMenuItem*>(action);
        if (item && item->isEnabled() && item->ShortCut() == shortCut) {
            return item;
        }
    }
    return nullptr;
}

void TPopupMenu::Popup(const QPoint& globalPos) {
    popup(globalPos);
}

TMenuItem::TMenuItem(QWidget* parent) : QAction(parent) {
    menu::MakeAccessible(*this);
    if (auto* menu = qobject_cast<QMenu*>(parent)) {
        menu->addAction(this);
    }
    connect(this, &QAction::triggered, this, &TMenuItem::Click);
}

void TMenuItem::SetCaption(const QString& caption) {
    caption_ = caption;
    setSeparator(caption == QLatin1String("-"));
    UpdateText();
}

void TMenuItem::SetShortCut(int shortCut) {
    shortCut_ = shortCut;
    UpdateText();
}

void TMenuItem::Click() {
    if (!isEnabled()) {
        return;
    }
    platform::InvokeHandler([this] { emit OnClick(this); });
}

void TMenuItem::UpdateText() {
    // A menu draws the text after a tab as the shortcut column; the key sequence itself is kept
    // away from QAction so that Qt never dispatches it.
    // A separator with a text would be drawn as a section heading, its text beside the line.
    if (isSeparator()) {
        setText(QString());
        return;
    }
    const QString keys = ShortCutToText(shortCut_);
    setText(keys.isEmpty() ? caption_ : caption_ + QLatin1Char('\t') + keys);
}
