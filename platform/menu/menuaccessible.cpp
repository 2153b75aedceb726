// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/menu/menuaccessible.h"

#include <QAccessibleObject>
#include <QMenu>
#include <QStyle>

#include "platform/menu/popupmenu.h"
#include "platform/menu/shortcut.h"

namespace {

// An item of a context menu. The menu draws its text with the shortcut after a tab; a screen
// reader hears the caption as the name and the shortcut as the key binding of its press action.
class MenuItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
  public:
    explicit MenuItemAccessible(TMenuItem* item) : QAccessibleObject(item) {}

    // The base check comes first because Menu() reads the item's parent and so needs a living
    // item. Menu() is null when the parent is not a QMenu; state(), rect() and doAction() use it
    // without a check and so depend on a valid interface.
    bool isValid() const override { return QAccessibleObject::isValid() && Menu(); }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Menu());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QAccessible::Role role() const override {
        return Item()->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QString text(QAccessible::Text which) const override {
        // A separator's caption is "-", which would otherwise be read out as its name.
        if (Item()->isSeparator()) {
            return {};
        }
        switch (which) {
            case QAccessible::Name:
                return Item()->Caption();
            case QAccessible::Accelerator:
                return ShortCutToText(Item()->ShortCut());
            default:
                return {};
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        QMenu* menu = Menu();
        // An item keeps its own visible flag while its menu is closed, so both are asked.
        state.invisible = !menu->isVisible() || !Item()->isVisible();
        state.focusable = !Item()->isSeparator() && Item()->isEnabled();
        // The keyboard focus does not move to an item; the menu's active action stands for it.
        state.focused = menu->activeAction() == Item();
        state.disabled = Item()->isSeparator() || !Item()->isEnabled();
        state.hotTracked = menu->style()->styleHint(QStyle::SH_Menu_MouseTracking);
        return state;
    }

    QRect rect() const override {
        QMenu* menu = Menu();
        // actionGeometry is in the menu's coordinates, while accessibility wants screen
        // coordinates: an item at (0, 20) in a menu at (300, 400) is reported at (300, 420).
        return menu->actionGeometry(Item()).translated(menu->mapToGlobal(QPoint(0, 0)));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            // The result travels as void*, so the cast to the second base must happen here; a
            // plain `this` could point at the wrong part of the object.
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        return Item()->isSeparator() ? QStringList() : QStringList{pressAction()};
    }

    void doAction(const QString& action) override {
        if (action != pressAction() || Item()->isSeparator() || !Item()->isEnabled()) {
            return;
        }
        // As the menu does when an item is chosen: it closes, then the item acts.
        Menu()->hide();
        Item()->trigger();
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        // Goes through text(), so a separator or an item without a shortcut yields an empty string
        // and no binding.
        const QString keys = text(QAccessible::Accelerator);
        if (action != pressAction() || keys.isEmpty()) {
            return {};
        }
        return {keys};
    }

  private:
    // The cast is unchecked; it holds because MenuAccessible builds this interface only for the
    // class name TMenuItem.
    TMenuItem* Item() const { return static_cast<TMenuItem*>(object()); }
    QMenu* Menu() const { return qobject_cast<QMenu*>(Item()->parent()); }
};

QAccessibleInterface* MenuAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("TMenuItem")) {
        // Null lets Qt go on to its other factories.
        return nullptr;
    }
    return new MenuItemAccessible(static_cast<TMenuItem*>(object));
}

}  // namespace

namespace menu {

void MakeAccessible(TMenuItem& item) {
    // Each item's constructor comes through here, but the static's initialiser runs once, so the
    // factory is installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&MenuAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    // The item is both sender and context, so the connection ends with it and the captured
    // reference cannot outlive it.
    QObject::connect(&item, &QAction::enabledChanged, &item, [&item] {
        if (QAccessible::isActive()) {
            QAccessible::State changed;
            // The event names which state changed, not its new value, so this is set on enabling
            // as well as disabling; state() gives the current value.
            changed.disabled = true;
            QAccessibleStateChangeEvent event(&item, changed);
            QAccessible::updateAccessibility(&event);
        }
    });
}

}  // namespace menu
