// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

#include "platform/colordialog/colordialogwindow.h"
#include "tests/support/formcontrols.h"
#include "tests/ui/formfixture.h"

namespace {

// How the next colour dialog opened, and what it was answered.
struct DialogAnswer {
    // Stays an invalid QColor until the dialog shows, so comparing it with a real colour also
    // fails when no dialog came up.
    QColor openedWith;
    // The custom slots as they were before `act` ran. An unused slot compares equal to an empty
    // optional.
    ColorDialogWindow::CustomColorSlots customAtOpening;
    // Set as the first step of the answer, before OK or Cancel, so true does not yet mean that the
    // dialog has closed.
    bool shown = false;
};

// Answers the next colour dialog: `act` may change it, then `color` is picked and OK pressed,
// or Cancel when there is no colour.
DialogAnswer* AnswerColorDialog(std::optional<QColor> color,
                                std::function<void(ColorDialogWindow*)> act = {}) {
    // Lives on the heap because the lambda fills it in after this function has returned. The
    // caller takes ownership and must keep it alive until the dialog has been answered. Call this
    // before the click or key that opens the dialog.
    auto* answer = new DialogAnswer;
    WhenModalShows<ColorDialogWindow>([answer, color, act](ColorDialogWindow* window) {
        answer->shown = true;
        // Both readings come before `act`, which may change the current colour and the custom
        // slots.
        answer->openedWith = window->CurrentColor();
        answer->customAtOpening = window->CustomColors();
        if (act) {
            act(window);
        }
        if (color) {
            // Set after `act`, so it replaces whatever colour `act` left current. In
            // cancelChangesNothing, `act` stores 1,2,3 as a custom colour, yet the dialog is
            // accepted with 10,20,30.
            window->SetCurrentColor(*color);
            window->accept();
        } else {
            window->reject();
        }
    });
    return answer;
}

}  // namespace

// The colour commands: the colour box applies its colour to the field's selection or caret, the
// colour button adds picked colours to the box, the background command recolours the field.
class ColourCommandsTest : public QObject {
    Q_OBJECT

    TRichEdit* Field() { return Controls(Form1).RichEdit(); }
    // Reads the colour by selecting the range, and leaves that range selected. Tests that check
    // the selection or the caret must do so before calling this, and tests that need another
    // selection afterwards must set it again.
    TColor ColourAt(int start, int length) {
        Field()->SetSelStart(start);
        Field()->SetSelLength(length);
        return Field()->SelAttributesColor();
    }

  private slots:
    // Qt Test runs init and cleanup around every test function, so each test starts from a new
    // form: black selected, 16 entries in the box, an empty field.
    void init() { CreateMainForm(); }
    void cleanup() { DestroyMainForm(); }

    void typingRAtStartChoosesRedForTheCaret() {
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_R);
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), clRed);
        QCOMPARE(QApplication::focusWidget(), Field());
        // The letter that chose the colour must not end up as text in the field.
        QCOMPARE(Field()->LinesText(), std::string());
        QCOMPARE(Controls(Form1).ColorDialog()->Color(), clRed);
        QTest::keyClicks(Field(), "ab");
        QCOMPARE(ColourAt(0, 2), clRed);
    }

    // H matches no label, so the box keeps both its entry and the focus. Compare the test above,
    // where a match hands the focus to the field.
    void typingALetterNoLabelStartsWithChangesNothing() {
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_H);
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), clBlack);
        QCOMPARE(QApplication::focusWidget(), Controls(Form1).ColorBox());
        QCOMPARE(Controls(Form1).ColorDialog()->Color(), clBlack);
    }

    void choosingAColourWithTextSelectedColoursItAndKeepsItSelected() {
        Field()->setFocus();
        QTest::keyClicks(Field(), "abcd");
        Field()->SetSelStart(1);
        Field()->SetSelLength(2);
        Controls(Form1).ColorBox()->setFocus();
        // The letters count together as one prefix: L alone would choose Lime, but "blu" ends at
        // Blue. They are sent to the box itself, so they reach it wherever the focus is.
        QTest::keyClicks(Controls(Form1).ColorBox(), "blu");
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), clBlue);
        // Checked before the first ColourAt, which would move the selection.
        QCOMPARE(Field()->SelStart(), 1);
        QCOMPARE(Field()->SelLength(), 2);
        QCOMPARE(QApplication::focusWidget(), Field());
        // Of "abcd" only "bc", start 1 and length 2, was selected, so the letters on both sides
        // stay black.
        QCOMPARE(ColourAt(0, 1), clBlack);
        QCOMPARE(ColourAt(1, 2), clBlue);
        QCOMPARE(ColourAt(3, 1), clBlack);
        QCOMPARE(Controls(Form1).ColorDialog()->Color(), clBlue);
    }

    void withNothingSelectedOnlyTheNextTypedTextTakesTheColour() {
        Field()->setFocus();
        QTest::keyClicks(Field(), "ab");
        Controls(Form1).ColorBox()->setFocus();
        // The caret stands after "ab" with nothing selected, so the colour waits for the next
        // typed text: positions 0 and 1 stay black, 2 and 3 become lime.
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_L);  // Lime
        QTest::keyClicks(Field(), "cd");
        QCOMPARE(ColourAt(0, 2), clBlack);
        QCOMPARE(ColourAt(2, 2), clLime);
    }

    void backspaceInTheColourBoxAppliesTheColourAgain() {
        Field()->setFocus();
        QTest::keyClicks(Field(), "abcd");
        Controls(Form1).ColorBox()->SetSelected(
            clRed);  // from code: no change event, nothing applied
        QCOMPARE(ColourAt(0, 4), clBlack);
        Field()->SetSelStart(0);
        Field()->SetSelLength(4);
        Controls(Form1).ColorBox()->setFocus();
        // Red is already the selected entry, so the selection does not change here. The key alone
        // makes the box apply its colour and pass the focus on.
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_Backspace);
        QCOMPARE(QApplication::focusWidget(), Field());
        QCOMPARE(ColourAt(0, 4), clRed);
    }

    void colourButtonWithAStandardColourSelectsItsEntry() {
        Field()->setFocus();
        QTest::keyClicks(Field(), "ab");
        std::unique_ptr<DialogAnswer> answer(AnswerColorDialog(QColor(255, 0, 0)));
        Controls(Form1).btnColor()->click();
        QVERIFY(answer->shown);
        // The dialog starts from the colour box's initial black, not from an empty colour.
        QCOMPARE(answer->openedWith, QColor(0, 0, 0));
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), clRed);
        // Red is already among the 16 entries, so the pick selects that entry and adds none.
        QCOMPARE(Controls(Form1).ColorBox()->Colors().Count(), 16);
        QCOMPARE(ColourAt(0, 2), clBlack);
    }

    void colourButtonWithANewColourAppendsOneEntry() {
        std::unique_ptr<DialogAnswer> first(AnswerColorDialog(QColor(255, 128, 0)));
        Controls(Form1).btnColor()->click();
        QCOMPARE(Controls(Form1).ColorBox()->Colors().Count(), 17);
        QCOMPARE(Controls(Form1).ColorBox()->Colors().Entries().back().label,
                 std::string("255,128,0"));
        // TColor keeps red in the lowest byte: red 255 is FF, green 128 is 80 and blue 0 is 00,
        // which gives 0x000080FF.
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), 0x000080FF);
        // Indexes start at 0, so the seventeenth entry has index 16.
        QCOMPARE(Controls(Form1).ColorBox()->currentIndex(), 16);

        // Moves the box off the new entry, so the second pick has to find it again. Setting it
        // from code leaves the dialog's colour alone, which is why the dialog opens with 255,128,0
        // and not with black.
        Controls(Form1).ColorBox()->SetSelected(clBlack);
        std::unique_ptr<DialogAnswer> second(AnswerColorDialog(QColor(255, 128, 0)));
        Controls(Form1).btnColor()->click();
        QCOMPARE(second->openedWith, QColor(255, 128, 0));
        QCOMPARE(Controls(Form1).ColorBox()->Colors().Count(), 17);
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), 0x000080FF);
    }

    void newEntryReachesTheTextOnlyWhenTheUserChoosesIt() {
        Field()->setFocus();
        QTest::keyClicks(Field(), "abcd");
        std::unique_ptr<DialogAnswer> answer(AnswerColorDialog(QColor(255, 128, 0)));
        Controls(Form1).btnColor()->click();
        QCOMPARE(ColourAt(0, 4), clBlack);
        Field()->SetSelStart(0);
        Field()->SetSelLength(4);
        Controls(Form1).ColorBox()->setFocus();
        // Backspace counts as the user choosing the entry that the button had already selected, so
        // only now does the selected text change colour.
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_Backspace);
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), 0x000080FF);
        QCOMPARE(ColourAt(0, 4), 0x000080FF);
    }

    void cancelChangesNothing() {
        // An accepted dialog comes first, so that the state to be kept differs from the initial
        // one: an added entry, a picked colour and one used custom slot.
        std::unique_ptr<DialogAnswer> added(AnswerColorDialog(QColor(10, 20, 30), [](auto* window) {
            window->SetCurrentColor(QColor(1, 2, 3));
            window->AddCurrentToCustomColors();
        }));
        Controls(Form1).btnColor()->click();
        const int count = Controls(Form1).ColorBox()->Colors().Count();
        const TColor selected = Controls(Form1).ColorBox()->Selected();
        const TColor dialogColour = Controls(Form1).ColorDialog()->Color();
        // `auto` makes a copy here, so the later comparison is with the slots as they were before
        // the cancelled dialog.
        const auto custom = Controls(Form1).ColorDialog()->CustomColors();

        std::unique_ptr<DialogAnswer> cancelled(AnswerColorDialog(std::nullopt, [](auto* window) {
            window->SetCurrentColor(QColor(200, 100, 50));
            window->AddCurrentToCustomColors();
        }));
        Controls(Form1).btnColor()->click();
        QVERIFY(cancelled->shown);
        QCOMPARE(Controls(Form1).ColorBox()->Colors().Count(), count);
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), selected);
        QCOMPARE(Controls(Form1).ColorDialog()->Color(), dialogColour);
        QVERIFY(Controls(Form1).ColorDialog()->CustomColors() == custom);
    }

    void customColoursAreKeptOnOkAndSharedByBothCommands() {
        std::unique_ptr<DialogAnswer> kept(AnswerColorDialog(QColor(9, 9, 9), [](auto* window) {
            window->SetCurrentColor(QColor(1, 2, 3));
            window->AddCurrentToCustomColors();
        }));
        Controls(Form1).btnColor()->click();
        Field()->setFocus();
        std::unique_ptr<DialogAnswer> lost(AnswerColorDialog(std::nullopt, [](auto* window) {
            window->SetCurrentColor(QColor(4, 5, 6));
            window->AddCurrentToCustomColors();
        }));
        // Opens the background dialog, while the colour above was stored through the button's
        // dialog. Finding 1,2,3 in its first slot shows that both commands use the same slots.
        QTest::keyClick(Field(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(lost->shown);
        QCOMPARE(lost->customAtOpening[0], std::optional<QColor>(QColor(1, 2, 3)));
        QCOMPARE(lost->customAtOpening[1], std::optional<QColor>());
        std::unique_ptr<DialogAnswer> next(AnswerColorDialog(std::nullopt));
        Controls(Form1).btnColor()->click();
        // The cancelled dialog had put 4,5,6 in a slot. It is gone again, while 1,2,3 from the
        // accepted one remains.
        QCOMPARE(next->customAtOpening[0], std::optional<QColor>(QColor(1, 2, 3)));
        QCOMPARE(next->customAtOpening[1], std::optional<QColor>());
    }

    void nextDialogOpensWithTheColourBoxColour() {
        Controls(Form1).ColorBox()->setFocus();
        QTest::keyClicks(Controls(Form1).ColorBox(), "blu");
        std::unique_ptr<DialogAnswer> answer(AnswerColorDialog(std::nullopt));
        Controls(Form1).btnColor()->click();
        QCOMPARE(answer->openedWith, QColor(0, 0, 255));
    }

    void ctrlBInTheFieldSetsTheBackground() {
        Field()->setFocus();
        QTest::keyClicks(Field(), "ab");
        std::unique_ptr<DialogAnswer> answer(AnswerColorDialog(QColor(0, 0, 128)));
        QTest::keyClick(Field(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(answer->shown);
        QCOMPARE(Field()->Color(), clNavy);
        QCOMPARE(ColourAt(0, 2), clBlack);
        // The key combination must not type a "b". The text reads back with a line end after its
        // last line.
        QCOMPARE(Field()->LinesText(), std::string("ab\r\n"));
    }

    void backgroundCommandOpensWithTheColourPickedAtTheColourButton() {
        std::unique_ptr<DialogAnswer> picked(AnswerColorDialog(QColor(255, 128, 0)));
        Controls(Form1).btnColor()->click();
        std::unique_ptr<DialogAnswer> background(AnswerColorDialog(std::nullopt));
        Controls(Form1).N3()->trigger();
        QCOMPARE(background->openedWith, QColor(255, 128, 0));
        // Cancelling leaves the field's initial background, whose three equal bytes read the same
        // in either byte order.
        QCOMPARE(Field()->Color(), 0x575757);
    }

    void backgroundCommandWithTheCurrentBackgroundSendsNothing() {
        // A spy counts only signals sent after it was made, so it has to exist before the first
        // command runs.
        QSignalSpy applied(Field(), &TRichEdit::ColorApplied);
        // Equals the field's current background, so pressing OK has nothing to apply.
        std::unique_ptr<DialogAnswer> same(AnswerColorDialog(QColor(0x57, 0x57, 0x57)));
        Controls(Form1).N3()->trigger();
        QVERIFY(same->shown);
        QCOMPARE(applied.count(), 0);
        std::unique_ptr<DialogAnswer> other(AnswerColorDialog(QColor(0x10, 0x20, 0x30)));
        Controls(Form1).N3()->trigger();
        // This is the total since the spy was made, so the one signal comes from the second
        // command.
        QCOMPARE(applied.count(), 1);
        QCOMPARE(Field()->Color(), RGB(0x10, 0x20, 0x30));
    }

    void aFullColourBoxIsReportedAndLeftWithNoEntrySelected() {
        Field()->setFocus();
        QTest::keyClicks(Field(), "ab");
        // Sets the limit to the present 16 entries, so the next new colour cannot be added.
        Controls(Form1).ColorBox()->SetCapacity(Controls(Form1).ColorBox()->Colors().Count());
        std::unique_ptr<DialogAnswer> answer(AnswerColorDialog(QColor(255, 128, 0)));
        Controls(Form1).btnColor()->click();
        // Compares the whole list, so a second message would fail the test too.
        QCOMPARE(ShownExceptions(), QStringList{"Unable to insert a line."});
        QCOMPARE(Controls(Form1).ColorBox()->Colors().Count(), 16);
        // The failed insertion leaves the box without a selection instead of going back to black.
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), clNoEntrySelected);
        QCOMPARE(ColourAt(0, 2), clBlack);
        // The window goes on working: the user chooses an entry again.
        Controls(Form1).ColorBox()->setFocus();
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_R);
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), clRed);
        QTRY_COMPARE(QApplication::focusWidget(), Field());
    }

    void theMenusColourItemAddsAColourBelowASeparator() {
        const QList<QAction*> items = Controls(Form1).PopupMenu()->actions();
        // QVERIFY leaves the test on failure, so the indexes 6 and 7 below stay within the list.
        QVERIFY(items.size() >= 8);
        QCOMPARE(items[6], Controls(Form1).N7());
        QCOMPARE(items[7], Controls(Form1).N8());
        QVERIFY(Controls(Form1).N7()->isSeparator());
        QCOMPARE(Controls(Form1).N8()->Caption(), QString("색상 추가..."));
        QCOMPARE(Controls(Form1).N8()->ShortCut(), 0);
    }

    // From the keyboard alone: Shift+F10 opens the menu, Up reaches the item that keeps the line
    // (the one below it, the kept lines, is disabled while there are none) and Up again the
    // colour item, Enter runs it.
    void theMenusColourItemDoesWhatTheColourButtonDoes() {
        Field()->setFocus();
        QTest::keyClicks(Field(), "abcd");
        Field()->SetSelStart(1);
        Field()->SetSelLength(2);
        // Prepared before the menu opens, because Enter on the item brings up the dialog.
        std::unique_ptr<DialogAnswer> answer(AnswerColorDialog(QColor(255, 128, 0)));
        QTest::keyClick(Field(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), Controls(Form1).PopupMenu());
        QTest::keyClick(Controls(Form1).PopupMenu(), Qt::Key_Up);
        // Each step is checked before the next key, so Enter cannot run a neighbouring item
        // unnoticed.
        QCOMPARE(Controls(Form1).PopupMenu()->activeAction(), Controls(Form1).N10());
        QTest::keyClick(Controls(Form1).PopupMenu(), Qt::Key_Up);
        QCOMPARE(Controls(Form1).PopupMenu()->activeAction(), Controls(Form1).N8());
        QTest::keyClick(Controls(Form1).PopupMenu(), Qt::Key_Return);
        QTRY_VERIFY(answer->shown);
        // Waits separately from `shown`, which is set before OK is pressed; the entry is added
        // only after that.
        QTRY_COMPARE(Controls(Form1).ColorBox()->Colors().Count(), 17);
        QCOMPARE(Controls(Form1).ColorBox()->Colors().Entries().back().label,
                 std::string("255,128,0"));
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), 0x000080FF);
        // As with the button, the new entry reaches the text only when the user chooses it.
        QCOMPARE(ColourAt(0, 4), clBlack);
        QCOMPARE(Field()->LinesText(), std::string("abcd\r\n"));
        QTRY_COMPARE(QApplication::focusWidget(), Field());
    }

    void ctrlBInTheColourBoxDoesNothing() {
        Controls(Form1).ColorBox()->setFocus();
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_B, Qt::ControlModifier);
        // No answer is prepared in this test, because no dialog is expected to open.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Controls(Form1).ColorBox()->Selected(), clBlack);
    }
};

// Returns a plain QObject, so callers need no declaration of the class, which exists only in this
// source file. The object has no parent, so the caller must delete it.
QObject* NewColourCommandsTest() {
    return new ColourCommandsTest;
}

#include "colour_commands_test.moc"
