// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gradientpreviewaccessible.h"

#include <QAccessibleWidget>

#include "ui/gradientpreview.h"

namespace {

// Answers screen readers about the preview without keeping a copy of its text. Once the factory is
// installed, Qt gets this wrapper for each TGradientPreview, and the description is joined from
// the runs drawn at the moment of the question.
class GradientPreviewAccessible : public QAccessibleWidget {
  public:
    explicit GradientPreviewAccessible(TGradientPreview* preview)
        : QAccessibleWidget(preview, QAccessible::Graphic) {}

    QString text(QAccessible::Text which) const override {
        // A description set on the widget itself wins; the runs stand in only while there is none.
        if (which != QAccessible::Description || !widget()->accessibleDescription().isEmpty()) {
            return QAccessibleWidget::text(which);
        }
        QString shown;
        for (const auto& [text, color] : static_cast<TGradientPreview*>(widget())->DrawnRuns()) {
            shown += text;
        }
        return shown;
    }
};

QAccessibleInterface* PreviewFactory(const QString& className, QObject* object) {
    // Null leaves an object of another class to Qt's other factories.
    if (className != QLatin1String("TGradientPreview")) {
        return nullptr;
    }
    return new GradientPreviewAccessible(static_cast<TGradientPreview*>(object));
}

}  // namespace

namespace gradientpreview {

void InstallAccessibility() {
    // The static's initialiser runs once, however many dialogs call this.
    static const bool installed = [] {
        QAccessible::installFactory(&PreviewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace gradientpreview
