// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextCursor>
#include <QWindow>

#include <string>

#include "platform/application/application.h"
#include "tests/session/session.h"
#include "tests/support/formcontrols.h"
#include "ui/Unit1.h"

// Short reproductions of what the random sessions found, each on the main form as the program
// creates it. Every case states what the window should do.
class FindingsTest : public QObject {
    Q_OBJECT

    TRichEdit* field() { return Controls(Form1).RichEdit(); }

    void TypeIntoField(const QString& text) {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, field(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Chooses Red in the colour box with the keyboard, as the user does: Tab from the field,
    // then the letter r; the change event colours the field's selection or caret and gives the
    // field the focus back.
    void ChooseRedFromTheField() {
        QTest::keyClick(field(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Controls(Form1).ColorBox());
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_R);
        QCOMPARE(QApplication::focusWidget(), field());
    }
    void ClickAtCaret(Qt::KeyboardModifiers modifiers) {
        const QPoint caret = field()->cursorRect().center();
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, modifiers,
                          field()->viewport()->mapTo(Form1, caret));
    }
    void CommitFromInputMethod(const QString& commit) {
        QInputMethodEvent event(QString(), {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(field(), &event);
    }
    TColor ColorOfCell(int start, int length) {
        field()->SetSelStart(start);
        field()->SetSelLength(length);
        const TColor color = field()->SelAttributesColor();
        field()->SetSelLength(0);
        return color;
    }

  private slots:
    void initTestCase() { QuietOffscreenNotices(true); }
    void cleanupTestCase() { QuietOffscreenNotices(false); }

    void init() {
        RecordShownExceptions();
        Application->CreateForm(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        field()->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return field()->hasFocus(); }));
    }
    void cleanup() {
        QVERIFY(ShownExceptions().isEmpty());
        delete Form1;
        Form1 = nullptr;
    }

    // A colour chosen with nothing selected goes to the caret; the field reports it as the
    // selection's colour until the caret moves, wherever the caret stands.
    void caretInsideTextReportsTheColourSetForTheNextTypedText() {
        TypeIntoField(QStringLiteral("abc"));
        QTest::keyClick(field(), Qt::Key_Left);
        ChooseRedFromTheField();
        QCOMPARE(field()->SelLength(), 0);
        QCOMPARE(field()->SelAttributesColor(), clRed);
        TypeIntoField(QStringLiteral("x"));
        QCOMPARE(ColorOfCell(2, 1), clRed);
    }

    // Placing the caret anew where it was (a Shift+click on it) drops the colour set for the
    // next typed text: the field reports the colour of the text before the caret, and the text
    // typed next must take the colour the field reports.
    void textTypedAfterTheCaretIsPlacedAnewTakesTheReportedColour() {
        TypeIntoField(QStringLiteral("ab"));
        ChooseRedFromTheField();
        ClickAtCaret(Qt::ShiftModifier);
        QCOMPARE(field()->SelStart(), 2);
        QCOMPARE(field()->SelLength(), 0);
        const TColor reported = field()->SelAttributesColor();
        TypeIntoField(QStringLiteral("x"));
        QCOMPARE(ColorOfCell(2, 1), reported);
    }

    // Text that replaces a selection takes the colour of the selection's first character when
    // it is typed with keys; text the input method commits should take the same.
    void inputMethodTextOverASelectionTakesTheSelectionsColour_data() {
        QTest::addColumn<bool>("byInputMethod");
        QTest::newRow("typed key") << false;
        QTest::newRow("input method commit") << true;
    }
    void inputMethodTextOverASelectionTakesTheSelectionsColour() {
        QFETCH(bool, byInputMethod);
        TypeIntoField(QStringLiteral("ab"));
        QTest::keyClick(field(), Qt::Key_Left, Qt::ShiftModifier);
        ChooseRedFromTheField();
        QCOMPARE(field()->SelStart(), 1);
        QCOMPARE(field()->SelLength(), 1);
        if (byInputMethod) {
            CommitFromInputMethod(QStringLiteral("한"));
        } else {
            TypeIntoField(QStringLiteral("한"));
        }
        QCOMPARE(field()->LinesText(), std::string("a\xC7\xD1\r\n"));
        QCOMPARE(ColorOfCell(1, 2), clRed);
    }

    // At the limit, a character that does not fit over the selection changes nothing when it
    // is typed with a key; from the input method it should not cost the selected text either.
    void inputMethodTextThatDoesNotFitLeavesTheSelection_data() {
        QTest::addColumn<bool>("byInputMethod");
        QTest::newRow("typed key") << false;
        QTest::newRow("input method commit") << true;
    }
    void inputMethodTextThatDoesNotFitLeavesTheSelection() {
        QFETCH(bool, byInputMethod);
        TypeIntoField(QString(256, u'a'));
        QCOMPARE(field()->GetTextLen(), 256);
        QTest::keyClick(field(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(field()->SelLength(), 1);
        if (byInputMethod) {
            CommitFromInputMethod(QStringLiteral("한"));
        } else {
            TypeIntoField(QStringLiteral("한"));
        }
        QCOMPARE(field()->GetTextLen(), 256);
    }

    // Enter is discarded by the key-press handler as character 13; a carriage return that the
    // input method commits reaches the handler as a line feed and makes a line break.
    void carriageReturnFromTheInputMethodIsDiscardedLikeEnter() {
        TypeIntoField(QStringLiteral("ab"));
        QTest::keyClick(field(), Qt::Key_Return);
        QCOMPARE(field()->LinesText(), std::string("ab\r\n"));
        CommitFromInputMethod(QStringLiteral("\r"));
        QCOMPARE(field()->LinesText(), std::string("ab\r\n"));
    }
};

int RunFindingsTests(int argc, char** argv) {
    FindingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "findings_test.moc"
