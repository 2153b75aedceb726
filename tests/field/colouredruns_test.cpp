// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include <memory>
#include <vector>

#include "platform/application/qcolorconversion.h"
#include "tests/field/fieldwindow.h"

// Colouring many stretches at once and pasting runs of explicit colours: the field's side of
// the gradient and the markup paste.
class ColouredRunsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<FieldWindow> window_;
    // Borrowed from window_, and set anew by init before each test.
    TRichEdit* field_ = nullptr;

    // Moves the selection to the stretch it reads, so a test must check the selection before its
    // first call. Offsets count from 0 in bytes, with two for a Hangul syllable.
    TColor ColourAt(int start, int length) {
        field_->SetSelStart(start);
        field_->SetSelLength(length);
        return field_->SelAttributesColor();
    }
    void Select(int start, int length) {
        field_->SetSelStart(start);
        field_->SetSelLength(length);
    }
    static field::TextRun Run(const QString& text, TColor color) {
        return {text, field::RunColor::Explicit, ColorToQColor(color)};
    }

  private slots:
    // QtTest calls this before each test function, so no text or undo history carries over. If the
    // check fails, the test function is skipped.
    void init() {
        window_ = std::make_unique<FieldWindow>();
        field_ = window_->field;
        QVERIFY(ShowWithFocusInField(*window_));
    }
    void cleanup() { window_.reset(); }

    void rangeColoursAreOneUndoStepAndKeepTheSelection() {
        Type(field_, QStringLiteral("a가b나c"));  // bytes: a 1, 가 2-3, b 4, 나 5-6, c 7
        Select(1, 3);
        // Each entry is start, length and colour. The last one covers offsets 3 to 5, which are b
        // and both bytes of 나, and so stops short of c at 6.
        field_->SetRangeColors({{0, 1, clRed}, {1, 2, clLime}, {3, 3, clBlue}});
        // Read before ColourAt moves the selection.
        QCOMPARE(field_->SelStart(), 1);
        QCOMPARE(field_->SelLength(), 3);
        QCOMPARE(ColourAt(0, 1), clRed);
        QCOMPARE(ColourAt(1, 2), clLime);
        QCOMPARE(ColourAt(3, 1), clBlue);
        QCOMPARE(ColourAt(4, 2), clBlue);
        QCOMPARE(ColourAt(6, 1), clWindowText);
        // One undo takes back every stretch, and only them.
        QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
        for (int position : {0, 1, 3, 4}) {
            QCOMPARE(ColourAt(position, 1), clWindowText);
        }
        // The text stays, so the undo took back the colours and not the typing before them.
        QCOMPARE(field_->toPlainText(), QStringLiteral("a가b나c"));
        // Redo works only if reading the colours above added no undo step.
        QTest::keyClick(field_, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ColourAt(0, 1), clRed);
        QCOMPARE(ColourAt(4, 2), clBlue);
    }

    void rangeColoursRoundToCharactersAndIgnoreEmptyStretches() {
        Type(field_, QStringLiteral("가나"));
        const int steps = field_->document()->availableUndoSteps();
        // One stretch has no length and the other starts past the four bytes of text, so neither
        // may leave an undo step.
        field_->SetRangeColors({{0, 0, clRed}, {5, 3, clRed}});
        QCOMPARE(field_->document()->availableUndoSteps(), steps);
        // Byte 3 lies inside 나: the stretch begins before it.
        field_->SetRangeColors({{3, 1, clRed}});
        QCOMPARE(ColourAt(2, 2), clRed);
        QCOMPARE(ColourAt(0, 2), clWindowText);
    }

    void textColourIsReadWithoutMovingTheSelection() {
        Type(field_, QStringLiteral("a가b"));
        field_->SetRangeColors({{1, 2, clRed}});
        // Selects b backwards, with the anchor behind the caret. Start and length would not show a
        // swap of the two, which is why anchor and position are compared below.
        QTest::keyClick(field_, Qt::Key_Left, Qt::ShiftModifier);
        const QTextCursor before = field_->textCursor();
        QCOMPARE(field_->TextColorAt(1, 2), clRed);
        QCOMPARE(field_->TextColorAt(0, 1), clWindowText);
        // Inside 가: the character it belongs to.
        QCOMPARE(field_->TextColorAt(2, 1), clRed);
        QCOMPARE(field_->textCursor().anchor(), before.anchor());
        QCOMPARE(field_->textCursor().position(), before.position());
    }

    void pastedRunsReplaceTheSelectionInTheirColours() {
        Type(field_, QStringLiteral("xyz"));
        Select(1, 1);
        QVERIFY(field_->PasteRuns(
            {Run(QStringLiteral("ab"), clRed), Run(QStringLiteral("가"), clNavy)}));
        QCOMPARE(field_->toPlainText(), QStringLiteral("xab가z"));
        // The caret lands after the pasted text: 1 for x, 2 for ab and 2 for 가.
        QCOMPARE(field_->SelStart(), 5);
        QCOMPARE(field_->SelLength(), 0);
        QCOMPARE(ColourAt(1, 2), clRed);
        QCOMPARE(ColourAt(3, 2), clNavy);
        QCOMPARE(ColourAt(5, 1), clWindowText);
        // A single undo removes both runs and brings back the replaced y.
        QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field_->toPlainText(), QStringLiteral("xyz"));
    }

    void pastedRunsAreCutToTheLengthLimit() {
        Type(field_, QString(254, QChar('x')));
        // After a the text holds 255 bytes of at most 256. 가 needs two, so it is dropped whole
        // rather than split, and 나 goes with it. The call still returns true because something was
        // pasted.
        QVERIFY(field_->PasteRuns(
            {Run(QStringLiteral("a"), clRed), Run(QStringLiteral("가나"), clLime)}));
        QCOMPARE(field_->GetTextLen(), 255);
        QVERIFY(field_->toPlainText().endsWith(QStringLiteral("xa")));
        // A one-byte character still fits in the last place.
        QVERIFY(field_->PasteRuns({Run(QStringLiteral("b"), clRed)}));
        QCOMPARE(field_->GetTextLen(), 256);
        // With the field full nothing can go in, and the result is false.
        QVERIFY(!field_->PasteRuns({Run(QStringLiteral("c"), clRed)}));
        QCOMPARE(field_->GetTextLen(), 256);
    }
};

// Zero means that all tests passed; otherwise qExec reports failures through this value, so the
// caller must not drop it.
int RunColouredRunsTests(int argc, char** argv) {
    ColouredRunsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "colouredruns_test.moc"
