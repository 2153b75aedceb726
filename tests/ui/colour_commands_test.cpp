#include <QTest>

#include "formfixture.h"

// The colour commands: the colour box applies its colour to the field's selection or caret, the
// colour button adds picked colours to the box, the background command recolours the field.
class ColourCommandsTest : public QObject {
    Q_OBJECT

    TRichEdit* field() { return Form1->RichEdit; }
    TColor ColourAt(int start, int length) {
        field()->SetSelStart(start);
        field()->SetSelLength(length);
        return field()->SelAttributesColor();
    }

private slots:
    void init() { CreateMainForm(); }
    void cleanup() { DestroyMainForm(); }

    void typingRAtStartChoosesRedForTheCaret() {
        QTest::keyClick(Form1->ColorBox, Qt::Key_R);
        QCOMPARE(Form1->ColorBox->Selected(), clRed);
        QCOMPARE(QApplication::focusWidget(), field());
        QCOMPARE(field()->LinesText(), std::string());
        QCOMPARE(Form1->ColorDialog->Color(), clRed);
        QTest::keyClicks(field(), "ab");
        QCOMPARE(ColourAt(0, 2), clRed);
    }

    void typingALetterNoLabelStartsWithChangesNothing() {
        QTest::keyClick(Form1->ColorBox, Qt::Key_H);
        QCOMPARE(Form1->ColorBox->Selected(), clBlack);
        QCOMPARE(QApplication::focusWidget(), Form1->ColorBox);
        QCOMPARE(Form1->ColorDialog->Color(), clBlack);
    }

    void choosingAColourWithTextSelectedColoursItAndKeepsItSelected() {
        field()->setFocus();
        QTest::keyClicks(field(), "abcd");
        field()->SetSelStart(1);
        field()->SetSelLength(2);
        Form1->ColorBox->setFocus();
        QTest::keyClicks(Form1->ColorBox, "blu");
        QCOMPARE(Form1->ColorBox->Selected(), clBlue);
        QCOMPARE(field()->SelStart(), 1);
        QCOMPARE(field()->SelLength(), 2);
        QCOMPARE(QApplication::focusWidget(), field());
        QCOMPARE(ColourAt(0, 1), clBlack);
        QCOMPARE(ColourAt(1, 2), clBlue);
        QCOMPARE(ColourAt(3, 1), clBlack);
        QCOMPARE(Form1->ColorDialog->Color(), clBlue);
    }

    void withNothingSelectedOnlyTheNextTypedTextTakesTheColour() {
        field()->setFocus();
        QTest::keyClicks(field(), "ab");
        Form1->ColorBox->setFocus();
        QTest::keyClick(Form1->ColorBox, Qt::Key_L);  // Lime
        QTest::keyClicks(field(), "cd");
        QCOMPARE(ColourAt(0, 2), clBlack);
        QCOMPARE(ColourAt(2, 2), clLime);
    }

    void backspaceInTheColourBoxAppliesTheColourAgain() {
        field()->setFocus();
        QTest::keyClicks(field(), "abcd");
        Form1->ColorBox->SetSelected(clRed);  // from code: no change event, nothing applied
        QCOMPARE(ColourAt(0, 4), clBlack);
        field()->SetSelStart(0);
        field()->SetSelLength(4);
        Form1->ColorBox->setFocus();
        QTest::keyClick(Form1->ColorBox, Qt::Key_Backspace);
        QCOMPARE(QApplication::focusWidget(), field());
        QCOMPARE(ColourAt(0, 4), clRed);
    }

    void ctrlBInTheColourBoxDoesNothing() {
        Form1->ColorBox->setFocus();
        QTest::keyClick(Form1->ColorBox, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Form1->ColorBox->Selected(), clBlack);
    }
};

QObject* NewColourCommandsTest() { return new ColourCommandsTest; }

#include "colour_commands_test.moc"
