// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/messagedlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/application/focusreturn.h"
#include "platform/application/screenfit.h"

namespace {

int RunBox(QMessageBox::Icon icon, const QString& caption, const QString& message) {
    QMessageBox box(icon, caption, message, QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // Qt places a dialog over its parent; the message belongs in the middle of the screen.
    platform::KeepOnScreen(&box, platform::WindowPlace::CentredOnScreen);
    const FocusReturn focusReturn;
    box.exec();
    return mrOk;
}

}  // namespace

int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    Q_UNUSED(buttons);
    Q_UNUSED(helpContext);
    if (type == TMsgDlgType::mtWarning) {
        return RunBox(QMessageBox::Warning, QStringLiteral("Warning"), message);
    }
    return RunBox(QMessageBox::Information, QStringLiteral("Information"), message);
}

void ShowExceptionBox(const QString& message) {
    RunBox(QMessageBox::Critical, QApplication::applicationName(), message);
}

void ShowWarningBox(const QString& message) {
    RunBox(QMessageBox::Warning, QApplication::applicationName(), message);
}
