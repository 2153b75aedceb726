// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colorbox/colorboxaccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeySequence>

#include "platform/colorbox/colorbox.h"

namespace {

// Qt's combo box on Linux is named by its current entry, and a name set for it is lost once it
// shows one: the box says what it is for (its accessible name, else its buddy label's text) and
// keeps the entry as its value. The open list is its one child, as in Qt's combo box.
class ComboBoxAccessible : public QAccessibleWidget {
  public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    // Name and Description ask the base class first, so a text set on the widget wins over the
    // entry; types not handled here go to the base class whole.
    QString text(QAccessible::Text which) const override {
        switch (which) {
            case QAccessible::Name: {
                const QString name = QAccessibleWidget::text(which);
                return name.isEmpty() ? Box()->currentText() : name;
            }
            case QAccessible::Value:
                return Box()->currentText();
            case QAccessible::Description: {
                const QString description = QAccessibleWidget::text(which);
                const bool colour = qobject_cast<TColorBox*>(Box()) != nullptr;
                // Only a TColorBox falls back to its entry here; another combo box without a
                // description reports an empty one.
                return description.isEmpty() && colour ? Box()->currentText() : description;
            }
            default:
                return QAccessibleWidget::text(which);
        }
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Compares the object behind the interface, not the interface pointer, with the list; a
        // null child gives -1.
        return child && child->object() == Box()->view() ? 0 : -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Read from the list at each call, by the same test doAction uses to choose between
        // opening and closing.
        state.expanded = Box()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    // Both names toggle the list: either one closes it when visible and opens it otherwise.
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (Box()->view()->isVisible()) {
                Box()->hidePopup();
            } else {
                Box()->showPopup();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction()) {
            // Alt+Down is one of the keys with which TColorBox's keyPressEvent opens the list.
            return {QKeySequence(Qt::ALT | Qt::Key_Down).toString()};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

  private:
    // The cast holds because the constructor accepts nothing but a QComboBox.
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ComboBoxFactory(const QString& className, QObject* object) {
    // Qt asks with the object's own class name, then with those of its base classes, so a subclass
    // of QComboBox arrives here under the base's name. Null lets Qt go on looking.
    if (className != QLatin1String("TColorBox") && className != QLatin1String("QComboBox")) {
        return nullptr;
    }
    return new ComboBoxAccessible(static_cast<QComboBox*>(object));
}

}  // namespace

namespace colorbox {

void InstallAccessibility() {
    // The static's initialiser runs once, so the factory is installed a single time however many
    // boxes call this.
    static const bool installed = [] {
        QAccessible::installFactory(&ComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void MakeAccessible(QComboBox& box) {
    InstallAccessibility();
    QObject::connect(&box, &QComboBox::currentIndexChanged, &box, [&box](int index) {
        // Fetched at each change, since giving the box another view or model brings another
        // selection model.
        QItemSelectionModel* selection = box.view()->selectionModel();
        const QModelIndex entry =
            box.model()->index(index, box.modelColumn(), box.rootModelIndex());
        // Index -1, no entry chosen, yields an invalid model index, so the list's selection is
        // emptied too.
        if (!entry.isValid()) {
            selection->clear();
        } else if (!selection->isSelected(entry)) {
            selection->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        }
    });
}

void MakeAccessible(TColorBox& box) {
    // The cast picks the QComboBox overload; without it this function would call itself without
    // end.
    MakeAccessible(static_cast<QComboBox&>(box));
    QObject::connect(&box, &QComboBox::currentIndexChanged, &box, [&box] {
        // A description set on the box does not vary with the entry, so nothing is announced then.
        if (box.accessibleDescription().isEmpty() && QAccessible::isActive()) {
            QAccessibleEvent event(&box, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    });
}

}  // namespace colorbox
