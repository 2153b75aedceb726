// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMessageBox>
#include <QTest>

#include <memory>
#include <utility>

#include "tests/support/formcontrols.h"
#include "tests/ui/formfixture.h"

// The main window at start-up: focus, activation, typing, Enter, the help message.
class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function and each data row, so each starts from a newly shown form
    // with the start-up focus and colours.
    void init() { CreateMainForm(); }
    void cleanup() { DestroyMainForm(); }

    void startsWithTheFocusInTheColourBoxAndBlackSelected() {
        QCOMPARE(QApplication::focusWidget(), Controls(Form1).ColorBox());
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), clBlack);
        QCOMPARE(Controls(Form1).RichEdit()->FontColor(), clBlack);
        // The three bytes are equal, so this grey reads the same in RGB and in BGR order.
        QCOMPARE(Controls(Form1).RichEdit()->Color(), 0x575757);
        QCOMPARE(Controls(Form1).RichEdit()->LinesText(), std::string());
    }

    void tabMovesBetweenTheColourBoxAndTheFieldOnly() {
        // Two stops make up the whole chain, so a second Tab is already back at the colour box,
        // and Shift+Tab from there wraps round to the field.
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Controls(Form1).RichEdit());
        QTest::keyClick(Controls(Form1).RichEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Controls(Form1).ColorBox());
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), Controls(Form1).RichEdit());
        // Tab was also pressed inside the field. The empty text shows that it moved the focus and
        // typed nothing.
        QCOMPARE(Controls(Form1).RichEdit()->LinesText(), std::string());
    }

    void textTypedAfterStartReadsBackExplicitBlack() {
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "안녕 abc");
        QCOMPARE(Controls(Form1).RichEdit()->LinesText(), std::string("\xBE\xC8\xB3\xE7 abc\r\n"));
        // Positions are bytes: 0 to 2 is the syllable 안, and 5 is the "a", after four bytes of
        // Hangul and one space. One Hangul and one Latin character are thus sampled.
        Controls(Form1).RichEdit()->SetSelStart(0);
        Controls(Form1).RichEdit()->SetSelLength(2);
        QCOMPARE(Controls(Form1).RichEdit()->SelAttributesColor(), clBlack);
        Controls(Form1).RichEdit()->SetSelStart(5);
        Controls(Form1).RichEdit()->SetSelLength(1);
        QCOMPARE(Controls(Form1).RichEdit()->SelAttributesColor(), clBlack);
    }

    void enterIsDiscardedAndTheCaretStays() {
        Controls(Form1).RichEdit()->setFocus();
        QTest::keyClicks(Controls(Form1).RichEdit(), "ab");
        // Puts the caret between "a" and "b", where a line break would split the text and a moved
        // caret would no longer be at 1.
        QTest::keyClick(Controls(Form1).RichEdit(), Qt::Key_Left);
        // Two Enter keys with three modifiers make six presses. The one on the number pad also
        // carries the keypad flag, as a real press does.
        for (auto modifiers : {Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier}) {
            QTest::keyClick(Controls(Form1).RichEdit(), Qt::Key_Return, modifiers);
            QTest::keyClick(Controls(Form1).RichEdit(), Qt::Key_Enter,
                            modifiers | Qt::KeypadModifier);
        }
        QCOMPARE(Controls(Form1).RichEdit()->LinesText(), std::string("ab\r\n"));
        QCOMPARE(Controls(Form1).RichEdit()->SelStart(), 1);
    }

    void activationRunsOnceOnly() {
        // Another colour in the box; were FormActivate to run again, the font would follow it.
        Controls(Form1).ColorBox()->SetSelected(clRed);
        // This only starts a timer that looks for the box, so it has to come before the click that
        // opens it.
        WhenModalShows<QMessageBox>([](QMessageBox* box) { box->accept(); });
        Controls(Form1).BtnHelp()->click();
        // Waits until the box is gone, so that the form can become active a second time.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        Form1->activateWindow();
        Controls(Form1).RichEdit()->setFocus();
        QApplication::processEvents();
        // Still the black of start-up, although red is now selected in the colour box.
        QCOMPARE(Controls(Form1).RichEdit()->FontColor(), clBlack);
    }

    void helpButtonShowsTheInformationMessage() {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        // Everything to be checked is copied out while the box is open; the comparisons follow
        // after it has closed.
        WhenModalShows<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (auto* button : box->buttons()) {
                buttons << button->text();
            }
            // Escape closes the box, though OK is its only button.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        Controls(Form1).BtnHelp()->click();
        QCOMPARE(caption, QString("Information"));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(buttons, QStringList{"OK"});
        // The message is four lines joined by CR LF. The first and last are compared exactly,
        // including the trailing space after the version.
        const QStringList lines = text.split("\r\n");
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString("버전 : 2.2 "));
        QCOMPARE(lines[3], QString("허접하지만 조금의 도움이 되길..."));
        // Retried for a while, because the focus can come back to the colour box some time after
        // the box has closed.
        QTRY_COMPARE(QApplication::focusWidget(), Controls(Form1).ColorBox());
    }

    void f1ShowsTheHelpMessageWhereverTheFocusIs_data() {
        QTest::addColumn<bool>("inField");
        QTest::newRow("colour box") << false;
        QTest::newRow("field") << true;
    }
    // The field gets "abc" with "b" selected before F1 is pressed. If the key got through, a
    // changed text or selection would show it, and the colour box is checked for a changed colour.
    void f1ShowsTheHelpMessageWhereverTheFocusIs() {
        QFETCH(bool, inField);
        Controls(Form1).RichEdit()->setFocus();
        TypeText(Controls(Form1).RichEdit(), "abc");
        Controls(Form1).RichEdit()->SetSelStart(1);
        Controls(Form1).RichEdit()->SetSelLength(1);
        // The two controls are different classes, so one arm is cast to the common base to give
        // the conditional a single type.
        QWidget* focused = inField ? static_cast<QWidget*>(Controls(Form1).RichEdit())
                                   : Controls(Form1).ColorBox();
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        // Shared with the answer, which outlives a failed test.
        auto seen = std::make_shared<QStringList>();
        WhenModalShows<QMessageBox>([seen](QMessageBox* box) {
            *seen << box->windowTitle() << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QTest::keyClick(focused, Qt::Key_F1);
        // Waits for the answer to fill the list, since the box may be dealt with only after the
        // key press has returned.
        QTRY_COMPARE(*seen, (QStringList{"Information", QString::fromUtf8(kInformationText)}));
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        // The key reached neither control.
        QCOMPARE(Controls(Form1).RichEdit()->LinesText(), std::string("abc\r\n"));
        QCOMPARE(Controls(Form1).RichEdit()->SelStart(), 1);
        QCOMPARE(Controls(Form1).RichEdit()->SelLength(), 1);
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), clBlack);
    }

    void otherFunctionKeysShowNoMessage() {
        Controls(Form1).RichEdit()->setFocus();
        // F1 counts only without modifiers; F2 stands for the other function keys.
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_F1, Qt::ShiftModifier}, std::pair{Qt::Key_F1, Qt::ControlModifier},
              std::pair{Qt::Key_F2, Qt::NoModifier}}) {
            QTest::keyClick(Controls(Form1).RichEdit(), key, modifiers);
            // Gives the event loop 20 ms, so that a message opened with a delay would be up by the
            // time of the check.
            QTest::qWait(20);
            QVERIFY(!QApplication::activeModalWidget());
        }
    }

    void theToolButtonsStayOutOfTheTabChain() {
        for (TToolButton* button : {Controls(Form1).btnColor(), Controls(Form1).ToolButton4(),
                                    Controls(Form1).btnCopy(), Controls(Form1).BtnHelp()}) {
            // NoFocus rules out focus by mouse as well as by Tab, so clicking copy or help does
            // not itself take the focus from the control being used.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
    }

    // Exact: on the offscreen platform at scale 1 (the registration gives the screen and clears
    // the desktop's scale factors) no window manager, font or rounding moves the window.
    void windowKeepsItsDesignedPlaceAndClientArea() {
        // The position is that of the window with any frame, the size that of the client area
        // without one.
        QCOMPARE(Form1->pos(), QPoint(439, 172));
        QCOMPARE(Form1->size(), QSize(529, 26));
        QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(Form1->windowTitle(), QString("테사릴 색상글 -버전 2.2 (chatcolor 프로젝트)"));
    }

    // The controls stand edge to edge, each starting where the one before ends: 23 + 114 is 137,
    // plus 8 is 145, plus 336 is 481. The last ends at 527, two short of the bar's 529.
    void toolBarHoldsTheControlsInTheirDesignedPlaces() {
        const struct {
            QWidget* widget;
            QRect geometry;
        } controls[] = {
            {Controls(Form1).btnColor(), {0, 0, 23, 22}},
            {Controls(Form1).ColorBox(), {23, 0, 114, 22}},
            {Controls(Form1).ToolButton4(), {137, 0, 8, 22}},
            {Controls(Form1).RichEdit(), {145, 0, 336, 22}},
            {Controls(Form1).btnCopy(), {481, 0, 23, 22}},
            {Controls(Form1).BtnHelp(), {504, 0, 23, 22}},
        };
        for (const auto& control : controls) {
            QCOMPARE(control.widget->geometry(), control.geometry);
        }
        QCOMPARE(Controls(Form1).ToolBar1()->geometry(), QRect(0, 0, 529, 22));
        // Widening the form stretches the bar, while the field keeps its designed width.
        Form1->resize(800, 26);
        QTRY_COMPARE(Controls(Form1).ToolBar1()->width(), 800);
        QCOMPARE(Controls(Form1).RichEdit()->geometry(), QRect(145, 0, 336, 22));
    }
};

QObject* NewForm1Test() {
    return new Form1Test;
}

#include "form1_test.moc"
