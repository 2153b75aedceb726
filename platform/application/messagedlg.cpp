// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/messagedlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/application/focusreturn.h"
#include "platform/application/screenfit.h"

namespace {

// Shows the box with its buttons, the last one the default and Escape's answer; gives the index of
// the button that closed it.
int RunBox(QMessageBox::Icon icon, const QString& caption, const QString& message,
           const QStringList& buttons = {QStringLiteral("OK")}) {
    QMessageBox box(icon, caption, message, QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // One button is OK; two are yes and no.
    QList<QPushButton*> added;
    for (const QString& text : buttons) {
        const QMessageBox::ButtonRole role = buttons.size() == 1 ? QMessageBox::AcceptRole
                                             : added.empty()     ? QMessageBox::YesRole
                                                                 : QMessageBox::NoRole;
        added << box.addButton(text, role);
    }
    box.setDefaultButton(added.back());
    box.setEscapeButton(added.back());
    // Qt places a dialog over its parent; the message belongs in the middle of the screen.
    platform::KeepOnScreen(&box, platform::WindowPlace::CentredOnScreen);
    const FocusReturn focusReturn;
    box.exec();
    return static_cast<int>(added.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

}  // namespace

int MessageDlg(const QString& message, TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtInformation:
            RunBox(QMessageBox::Information, QStringLiteral("Information"), message);
            break;
    }
    return mrOk;
}

void ShowExceptionBox(const QString& message) {
    RunBox(QMessageBox::Critical, QApplication::applicationName(), message);
}

void ShowWarningBox(const QString& message) {
    RunBox(QMessageBox::Warning, QApplication::applicationName(), message);
}

void ShowInformationBox(const QString& message) {
    RunBox(QMessageBox::Information, QApplication::applicationName(), message);
}

bool AskYesNo(const QString& message) {
    return RunBox(QMessageBox::Question, QApplication::applicationName(), message,
                  {QStringLiteral("예(&Y)"), QStringLiteral("아니요(&N)")}) == 0;
}
