// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/formfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>

#include "platform/application/application.h"

TForm1* CreateMainForm() {
    RecordShownExceptions();
    Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowActive(Form1)) {
        qFatal("the main form did not become active");
    }
    return Form1;
}

void DestroyMainForm() {
    delete Form1;
    Form1 = nullptr;
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Answers the name dialog with `name`; `seen` gets the name it started from.
ModalAnswerSequence::Answer Named(const QString& name, QString* seen) {
    return [name, seen](QWidget* window) {
        auto* dialog = qobject_cast<QInputDialog*>(window);
        QVERIFY2(dialog, qPrintable(window->windowTitle()));
        if (seen) {
            *seen = dialog->textValue();
        }
        dialog->setTextValue(name);
        dialog->accept();
    };
}

ModalAnswerSequence::Answer Cancelled() {
    return [](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); };
}

// Answers a message box with its button of that text; `text` gets the box's message.
ModalAnswerSequence::Answer Pressed(const QString& button, QString* text) {
    return [button, text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        QVERIFY2(box, qPrintable(window->windowTitle()));
        if (text) {
            *text = box->text();
        }
        for (QAbstractButton* each : box->buttons()) {
            if (each->text() == button) {
                each->click();
                return;
            }
        }
        QFAIL(qPrintable("no button " + button));
    };
}
