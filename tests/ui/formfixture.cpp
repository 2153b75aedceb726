// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/formfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>

#include "platform/application/application.h"
#include "tests/support/formcontrols.h"
#include "ui/gradientdialog.h"

// Builds and drives the main form for the UI tests, mostly through the controls a user would
// touch. The helpers work on the global Form1, so creation must come first and nothing may use the
// controls after destruction. Text goes in as key events, colours through the field's selection,
// and results come back as the markup a recording clipboard holds. Modal windows are met by
// answers prepared before the click that opens them.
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
    // Cleared so that the global does not keep pointing at the deleted form.
    Form1 = nullptr;
}

QList<QAction*> EnabledItemsOfTheOpenedMenu() {
    TRichEdit* field = Controls(Form1).RichEdit();
    // The event is sent straight to the field, with the keyboard as its reason and the field's top
    // left corner as the place.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                              field->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(field, &request);
    TPopupMenu* menu = Controls(Form1).PopupMenu();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) {
        // A menu that never showed gives the same empty list as one with no enabled items.
        return {};
    }
    QList<QAction*> enabled;
    for (QAction* item : menu->actions()) {
        if (item->isEnabled() && !item->isSeparator()) {
            enabled << item;
        }
    }
    menu->hide();
    return enabled;
}

bool RunGradientDialog(const std::function<void(TGradientDialog*)>& act) {
    return RunDialog<TGradientDialog>([] { Controls(Form1).N5()->Click(); }, act);
}

std::string Copied(RecordingClipboard& clipboard) {
    Controls(Form1).btnCopy()->click();
    // Gives the recorder's latest entry, so after a copy that wrote nothing this is the previous
    // write.
    return clipboard.writes.empty() ? std::string() : clipboard.writes.back();
}

void ColourField(int start, int length, TColor color) {
    Controls(Form1).RichEdit()->SetSelStart(start);
    Controls(Form1).RichEdit()->SetSelLength(length);
    Controls(Form1).RichEdit()->SetSelAttributesColor(color);
}

void TypeSelectedLine(const QString& text, TColor color) {
    TypeText(Controls(Form1).RichEdit(), text);
    // Colours from byte 0 to the end, so text already in the field is recoloured too.
    ColourField(0, Controls(Form1).RichEdit()->GetTextLen(), color);
}

int TagCount(const std::string& markup) {
    int tags = 0;
    // Starting one past the last hit finds the next tag. The search is purely textual, so the same
    // prefix typed as text counts as well.
    for (std::size_t at = markup.find("[charname:"); at != std::string::npos;
         at = markup.find("[charname:", at + 1)) {
        ++tags;
    }
    return tags;
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The character travels as the event's text with no key code, so Hangul works without a
        // key of its own.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Answers the name dialog with `name`; `seen` gets the name it started from.
std::size_t ClickAnswering(QAbstractButton* button,
                           std::vector<ModalAnswerSequence::Answer> answers) {
    // Has to live through the click, because its timer gives the answers while the windows are
    // open.
    const ModalAnswerSequence answering(std::move(answers));
    button->click();
    return answering.Answered();
}

ModalAnswerSequence::Answer Named(const QString& name, QString* seen) {
    // The name is copied into the answer, but `seen` is a plain pointer and must stay valid until
    // the answer has run.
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
            // Compares the whole label, including any mnemonic mark, and stops at the first match.
            if (each->text() == button) {
                each->click();
                return;
            }
        }
        QFAIL(qPrintable("no button " + button));
    };
}
