// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/form.h"

#include <QAccessibleWidget>
#include <QApplication>

#include "platform/application/eventhandler.h"
#include "platform/application/screenfit.h"

namespace {

// A form is a frame for screen readers, as any application's main window is, named by its
// caption.
QAccessibleInterface* FormAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("TForm") || !object->isWidgetType()) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

QPointer<TForm> TForm::activeForm_;

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    static const bool wired = [] {
        QObject::connect(qApp, &QApplication::focusChanged, &TForm::FocusChanged);
        QAccessible::installFactory(&FormAccessible);
        return true;
    }();
    Q_UNUSED(wired);
    SetMaximizeBox(true);
    platform::KeepOnScreen(this);
}

bool TForm::MaximizeBox() const {
    return windowFlags() & Qt::WindowMaximizeButtonHint;
}

void TForm::SetMaximizeBox(bool shown) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (shown) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
}

void TForm::SetFontName(const QString& name) {
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

void TForm::SetFontHeight(int height) {
    QFont f = font();
    f.setPixelSize(height < 0 ? -height : height);
    setFont(f);
}

void TForm::setVisible(bool visible) {
    if (visible && !testAttribute(Qt::WA_WState_Created)) {
        // Before Qt makes the window a move places its frame, so the frame keeps the edges of
        // its designed place that fit.
        platform::FitOnScreen(*this);
    }
    QWidget::setVisible(visible);
}

TForm* TForm::ActiveForm() {
    return activeForm_;
}

void TForm::FocusChanged(QWidget* /*old*/, QWidget* now) {
    if (!now) {
        return;
    }
    auto* form = qobject_cast<TForm*>(now->window());
    if (!form || form == activeForm_) {
        return;
    }
    activeForm_ = form;
    platform::InvokeHandler([form] { emit form->OnActivate(form); });
}
