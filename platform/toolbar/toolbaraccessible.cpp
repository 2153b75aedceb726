// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolbar/toolbaraccessible.h"

#include <QAccessibleWidget>

#include "platform/toolbar/toolbar.h"
#include "platform/toolbar/toolbutton.h"

namespace {

// A tool button: a push button that clicks as the mouse does, or, styled as a separator, a
// separator without a name or an action. Its style may change after Qt first asked for it.
class ToolButtonAccessible : public QAccessibleWidget {
  public:
    explicit ToolButtonAccessible(TToolButton* button)
        : QAccessibleWidget(button, QAccessible::PushButton) {}

    QAccessible::Role role() const override {
        return Button()->IsSeparator() ? QAccessible::Separator : QAccessible::PushButton;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (!Button()->IsSeparator()) {
            state.pressed = Button()->isDown();
        }
        return state;
    }

    QString text(QAccessible::Text which) const override {
        return Button()->IsSeparator() ? QString() : QAccessibleWidget::text(which);
    }

    QStringList actionNames() const override {
        return Button()->IsSeparator() ? QStringList() : QStringList{pressAction()};
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && !Button()->IsSeparator() && Button()->isEnabled()) {
            Button()->click();
        }
    }

  private:
    TToolButton* Button() const { return static_cast<TToolButton*>(widget()); }
};

QAccessibleInterface* ToolBarAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TToolButton")) {
        return new ToolButtonAccessible(static_cast<TToolButton*>(object));
    }
    if (className == QLatin1String("TToolBar")) {
        return new QAccessibleWidget(static_cast<TToolBar*>(object), QAccessible::ToolBar);
    }
    return nullptr;
}

}  // namespace

namespace toolbar {

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&ToolBarAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace toolbar
