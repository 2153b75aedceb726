// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/formfixture.h"

#include <QApplication>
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
