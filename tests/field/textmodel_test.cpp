// SPDX-License-Identifier: GPL-3.0-or-later
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include <memory>

#include "tests/field/fieldwindow.h"

// The field's text as the program sees it: bytes of the code page, byte positions for the
// selection, and the colours read and written through the selection.
class TextModelTest : public QObject {
    Q_OBJECT

  private:
    // Owns the window, whose child the field is; field_ is set anew by each init().
    std::unique_ptr<FieldWindow> window_;
    TRichEdit* field_ = nullptr;

    // What the widget shows selected; a selection set from code reaches it before the next event.
    QString SelectedText() const {
        // Delivers the call that the field has queued for itself, without waiting for the event
        // loop. Without this the widget's cursor could still hold the selection from before.
        QCoreApplication::sendPostedEvents(field_, QEvent::MetaCall);
        return field_->textCursor().selectedText();
    }

  private slots:
    void init() {
        window_ = std::make_unique<FieldWindow>();
        field_ = window_->field;
        QVERIFY(ShowWithFocusInField(*window_));
    }
    void cleanup() { window_.reset(); }

    // LinesText() ends each line with CR LF, the last one included, while GetTextLen() counts the
    // breaks between lines only. "안\nab" is 2 + 2 + 2 = 6 bytes long, but its lines take 8.
    void byteView_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("length");
        // An empty field has no lines at all, so not even a closing CR LF appears.
        QTest::newRow("empty") << "" << QByteArray() << 0;
        QTest::newRow("Hangul, blank and letters")
            << "안녕 abc" << QByteArray("\xBE\xC8\xB3\xE7 abc\r\n") << 8;
        QTest::newRow("two lines") << "안\nab" << QByteArray("\xBE\xC8\r\nab\r\n") << 6;
        // The break opens a second, empty line, which gets its own CR LF in the lines; the length
        // is 2 letters + 2 bytes of break = 4.
        QTest::newRow("line break at the end") << "ab\n" << QByteArray("ab\r\n\r\n") << 4;
        QTest::newRow("empty line between") << "a\n\nb" << QByteArray("a\r\n\r\nb\r\n") << 6;
    }
    void byteView() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, lines);
        QFETCH(int, length);
        Type(field_, typed);
        QCOMPARE(Bytes(field_->LinesText()), lines);
        QCOMPARE(field_->GetTextLen(), length);
    }

    // The start and length columns are what the program asks for; readStart and readLength are
    // what the field reports after clamping and rounding.
    void selectionInBytes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("readStart");
        QTest::addColumn<int>("readLength");
        // QTextCursor::selectedText() gives a line break as this one character, although it counts
        // as two bytes in the positions.
        const QString breakChar(QChar::ParagraphSeparator);
        QTest::newRow("first syllable") << "안녕 abc" << 0 << 2 << "안" << 0 << 2;
        QTest::newRow("second syllable") << "안녕 abc" << 2 << 2 << "녕" << 2 << 2;
        QTest::newRow("after the syllables") << "안녕 abc" << 4 << 4 << " abc" << 4 << 4;
        QTest::newRow("across a syllable") << "안녕 abc" << 2 << 3 << "녕 " << 2 << 3;
        QTest::newRow("whole text") << "안녕 abc" << 0 << 8 << "안녕 abc" << 0 << 8;
        // The text is 8 bytes long, so the end asked for, 6 + 10 = 16, is cut to 8 and 2 bytes
        // remain.
        QTest::newRow("past the end") << "안녕 abc" << 6 << 10 << "bc" << 6 << 2;
        // The start is raised to 0 before the length is applied; -3 + 2 would otherwise end before
        // the text and select nothing.
        QTest::newRow("below zero") << "안녕 abc" << -3 << 2 << "안" << 0 << 2;
        // Inside a two-byte character: rounded down to the boundary before it, at both ends.
        QTest::newRow("start inside a syllable") << "안녕 abc" << 1 << 3 << "안" << 0 << 2;
        QTest::newRow("end inside a syllable") << "안녕 abc" << 0 << 3 << "안" << 0 << 2;
        // The end, 2 + 1 = 3, lies inside the second syllable and is rounded down to 2, which
        // leaves an empty selection.
        QTest::newRow("one byte of a syllable") << "안녕 abc" << 2 << 1 << "" << 2 << 0;
        QTest::newRow("line break") << "안\nab" << 2 << 2 << breakChar << 2 << 2;
        QTest::newRow("across the line break")
            << "안\nab" << 0 << 5 << "안" + breakChar + "a" << 0 << 5;
        QTest::newRow("second line") << "안\nab" << 4 << 2 << "ab" << 4 << 2;
        // Between CR and LF: rounded down to the end of the line before the break.
        QTest::newRow("start between CR and LF") << "안\nab" << 3 << 2 << breakChar << 2 << 2;
        // Ending between CR and LF: the selection takes the whole break.
        QTest::newRow("end between CR and LF") << "안\nab" << 0 << 3 << "안" + breakChar << 0 << 4;
        // Unlike half a syllable, half a break is not dropped: the end at 3 moves up to 4 and both
        // bytes are selected.
        QTest::newRow("one byte of a line break") << "안\nab" << 2 << 1 << breakChar << 2 << 2;
    }
    void selectionInBytes() {
        QFETCH(QString, typed);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, selected);
        QFETCH(int, readStart);
        QFETCH(int, readLength);
        Type(field_, typed);
        // The start has to be set first, because setting it collapses the selection to a caret; a
        // length set earlier would be lost.
        field_->SetSelStart(start);
        QCOMPARE(field_->SelLength(), 0);
        QCOMPARE(field_->SelStart(), readStart);
        // The length counts from the start after rounding. Start 1 with length 3 becomes 0 to 3,
        // and the end is rounded down to 2; counted from 1 it would reach 4 and take in the second
        // syllable.
        field_->SetSelLength(length);
        QCOMPARE(SelectedText(), selected);
        QCOMPARE(field_->SelStart(), readStart);
        QCOMPARE(field_->SelLength(), readLength);
    }

    // The caret stands behind the a, at byte 1. Two steps to the right select 한 and b, which are
    // two characters but 2 + 1 = 3 bytes.
    void selectionMadeWithKeysReadsInBytes() {
        Type(field_, QStringLiteral("a한b"));
        QTest::keyClick(field_, Qt::Key_Home);
        QTest::keyClick(field_, Qt::Key_Right);
        QTest::keyClick(field_, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(field_, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(field_->SelStart(), 1);
        QCOMPARE(field_->SelLength(), 3);
    }

    void caretInsideTextReportsTheColourForTheNextTypedText() {
        Type(field_, QStringLiteral("abc"));
        field_->SetSelStart(1);
        field_->SetSelLength(2);
        field_->SetSelAttributesColor(clBlue);
        field_->SetSelStart(1);
        QCOMPARE(field_->SelAttributesColor(), clWindowText);  // the character before the caret
        // Nothing is selected, so the colour applies to the text typed next and no existing
        // character changes.
        field_->SetSelAttributesColor(clRed);
        QCOMPARE(field_->SelAttributesColor(), clRed);
        Type(field_, QStringLiteral("x"));
        QCOMPARE(ColorAt(field_, 1, 1), clRed);
        // The b, pushed from byte 1 to byte 2 by the x, keeps its own colour.
        QCOMPARE(ColorAt(field_, 2, 1), clBlue);
    }

    void selectionFromCodeMovesWithTextChangedBeforeIt() {
        Type(field_, QStringLiteral("a한cd"));
        QTest::keyClick(field_, Qt::Key_Home);  // the widget's own caret stays before the change
        field_->SetSelStart(3);
        field_->SetSelLength(1);
        // A cursor of its own edits the document without touching the widget's caret. Its
        // positions count characters, not bytes: 1 is the place between a and 한.
        QTextCursor elsewhere(field_->document());
        elsewhere.setPosition(1);
        elsewhere.insertText(QStringLiteral("xy"));
        // Read before SelectedText() delivers the queued call, so the selection has to follow the
        // edit while still waiting: c moves from byte 3 to 3 + 2 = 5.
        QCOMPARE(field_->SelStart(), 5);
        QCOMPARE(field_->SelLength(), 1);
        QCOMPARE(SelectedText(), QStringLiteral("c"));
    }

    void theWidgetsOwnSelectionAfterOneFromCodeWins() {
        Type(field_, QStringLiteral("abcd"));
        field_->SetSelStart(1);
        field_->SetSelLength(1);
        field_->selectAll();
        QCOMPARE(field_->SelStart(), 0);
        QCOMPARE(field_->SelLength(), 4);
        // SelectedText() delivers whatever was queued by the two calls above; a late delivery must
        // not bring back the older selection of b.
        QCOMPARE(SelectedText(), QStringLiteral("abcd"));
    }

    void settingTheLengthScrollsTheCaretIntoView() {
        Type(field_, QString(120, u'가'));
        // The widget shows a selection set from code, and scrolls to it, before the next event.
        field_->SetSelStart(0);
        QCoreApplication::sendPostedEvents(field_, QEvent::MetaCall);
        QCOMPARE(field_->horizontalScrollBar()->value(), 0);
        // 120 syllables of two bytes make 240, so the selection runs to the end of the text and
        // its end lies far outside the view.
        field_->SetSelLength(240);
        QCoreApplication::sendPostedEvents(field_, QEvent::MetaCall);
        QVERIFY(field_->horizontalScrollBar()->value() > 0);
        // One line that scrolls sideways, with no scroll bar shown.
        QCOMPARE(field_->document()->blockCount(), 1);
        QVERIFY(!field_->horizontalScrollBar()->isVisible());
        QCOMPARE(field_->lineWrapMode(), QTextEdit::NoWrap);
    }

    // clWindowText stands for the automatic colour, which is held as the absence of a foreground
    // in the character format. An explicit black must read back as clBlack even where the two look
    // alike.
    void automaticColourAndExplicitBlackDiffer() {
        Type(field_, QStringLiteral("ab"));
        QCOMPARE(ColorAt(field_, 0, 1), clWindowText);
        field_->SetSelStart(0);
        field_->SetSelLength(1);
        field_->SetSelAttributesColor(clBlack);
        QCOMPARE(ColorAt(field_, 0, 1), clBlack);
        QCOMPARE(ColorAt(field_, 1, 1), clWindowText);

        field_->SetSelStart(0);
        field_->SetSelLength(2);
        field_->SetSelAttributesColor(clWindowText);
        QCOMPARE(ColorAt(field_, 0, 1), clWindowText);
        // Reading back clWindowText is not enough: the property itself must be gone, not set to
        // some colour.
        QVERIFY(!field_->textCursor().charFormat().hasProperty(QTextFormat::ForegroundBrush));
    }

    void coloursOfTwoByteCells() {
        Type(field_, QStringLiteral("안녕 abc"));
        field_->SetSelStart(2);
        field_->SetSelLength(2);
        field_->SetSelAttributesColor(clRed);
        field_->SetSelStart(5);
        field_->SetSelLength(3);
        field_->SetSelAttributesColor(RGB(1, 2, 3));
        // The three components differ, so red and blue exchanged in only one of writing and
        // reading would show. The blank at byte 4 lies between the two coloured ranges and must
        // stay automatic.
        const TColor expected[] = {clWindowText, clRed,        clWindowText,
                                   RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3)};
        const int cellStart[] = {0, 2, 4, 5, 6, 7};
        const int cellLength[] = {2, 2, 1, 1, 1, 1};
        for (int cell = 0; cell < 6; ++cell) {
            QCOMPARE(ColorAt(field_, cellStart[cell], cellLength[cell]), expected[cell]);
        }
    }

    void mixedSelectionReportsItsFirstCharacter_data() {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("selected forwards") << false;
        QTest::newRow("selected backwards") << true;
    }
    void mixedSelectionReportsItsFirstCharacter() {
        QFETCH(bool, backwards);
        Type(field_, QStringLiteral("abc"));
        const TColor colours[] = {clRed, clBlue, clLime};
        for (int i = 0; i < 3; ++i) {
            field_->SetSelStart(i);
            field_->SetSelLength(1);
            field_->SetSelAttributesColor(colours[i]);
        }
        // b and c selected; the character on either side of the caret has another colour.
        QTextCursor cursor = field_->textCursor();
        // The first call sets anchor and caret, the second moves the caret alone. Qt's own
        // charFormat() looks at the character before the caret: c (lime) when selected forwards, a
        // (red) when selected backwards. The field must report b in both cases.
        cursor.setPosition(backwards ? 3 : 1);
        cursor.setPosition(backwards ? 1 : 3, QTextCursor::KeepAnchor);
        field_->setTextCursor(cursor);
        QCOMPARE(field_->SelAttributesColor(), clBlue);
    }

    void defaultFormatFollowsTheFontColour() {
        Type(field_, QStringLiteral("a"));
        QCOMPARE(ColorAt(field_, 0, 1), clWindowText);
        // ColorAt() leaves the caret at the start of the text, where Backspace would have nothing
        // to delete.
        QTest::keyClick(field_, Qt::Key_End);
        QTest::keyClick(field_, Qt::Key_Backspace);
        QCOMPARE(field_->GetTextLen(), 0);

        field_->SetFontColor(clBlack);
        QCOMPARE(field_->SelAttributesColor(), clBlack);
        Type(field_, QStringLiteral("b"));
        QCOMPARE(ColorAt(field_, 0, 1), clBlack);

        // Only the empty field takes the default; further typing continues its neighbour.
        field_->SetFontColor(clRed);
        // Puts the caret behind the b, so that the c has a neighbour whose colour it continues.
        field_->SetSelStart(1);
        Type(field_, QStringLiteral("c"));
        QCOMPARE(ColorAt(field_, 1, 1), clBlack);
        // With the text deleted the field is empty again, and the red set while it still held text
        // now takes effect.
        field_->selectAll();
        QTest::keyClick(field_, Qt::Key_Delete);
        Type(field_, QStringLiteral("d"));
        QCOMPARE(ColorAt(field_, 0, 1), clRed);
    }

    // A character format holds a face name of 31 bytes of the code page at most: a longer one
    // is cut after the last whole character that fits.
    void aLongFaceNameIsCutToWholeCharactersOfThirtyOneBytes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("held");
        // Two bytes each in the code page: 15 syllables take 30 bytes, and a 16th would need bytes
        // 31 and 32, of which only one is left.
        const QString fifteen = QString(15, QChar(u'가'));
        const QString thirtyOne = QString(31, QLatin1Char('a'));
        QTest::newRow("designed") << QStringLiteral("굴림체") << QStringLiteral("굴림체");
        QTest::newRow("15 syllables, 30 bytes") << fifteen << fifteen;
        QTest::newRow("16 syllables") << fifteen + QStringLiteral("나") << fifteen;
        QTest::newRow("31 letters") << thirtyOne << thirtyOne;
        QTest::newRow("32 letters") << thirtyOne + QStringLiteral("b") << thirtyOne;
        // Byte 31 would be the first half of the syllable, so the whole syllable goes and 30
        // letters remain, one byte less than the bound allows.
        QTest::newRow("a syllable across the bound")
            << QString(30, QLatin1Char('a')) + QStringLiteral("가")
            << QString(30, QLatin1Char('a'));
        // 22 characters and eight é, 30 in all. Counted as two bytes each, as in UTF-8, the é
        // would bring the name to 38 bytes and it would be cut.
        QTest::newRow("outside the code page, kept whole")
            << QStringLiteral(
                   "Noto Sans Mono CJK KR \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9")
            << QStringLiteral(
                   "Noto Sans Mono CJK KR \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
    }

    void aLongFaceNameIsCutToWholeCharactersOfThirtyOneBytes() {
        QFETCH(QString, name);
        QFETCH(QString, held);
        field_->SetFontName(name);
        // The change of colour is needed for the name to reach the typed text; SetFontName() alone
        // does not renew the default format.
        field_->SetFontColor(clRed);
        Type(field_, QStringLiteral("a"));
        QCOMPARE(field_->textCursor().charFormat().font().family(), held);
    }

    void defaultFormatIsTakenOnlyWhenTheColourChanges() {
        field_->SetFontName(QStringLiteral("Courier"));
        field_->SetFontColor(clWindowText);  // the colour it has: nothing is taken
        Type(field_, QStringLiteral("a"));
        QCOMPARE(field_->textCursor().charFormat().font().family(), QStringLiteral("굴림체"));
        QTest::keyClick(field_, Qt::Key_Backspace);

        // A colour that really differs renews the whole default format, so the name set earlier
        // arrives together with the size and weight of the form description; FontHeight -12 reads
        // back as 12 pixels.
        field_->SetFontColor(clBlack);
        Type(field_, QStringLiteral("a"));
        QCOMPARE(field_->textCursor().charFormat().font().family(), QStringLiteral("Courier"));
        QCOMPARE(field_->textCursor().charFormat().font().pixelSize(), 12);
        QVERIFY(field_->textCursor().charFormat().font().bold());
    }

    void insertionColourHoldsUntilTheCaretMoves() {
        Type(field_, QStringLiteral("ab"));
        field_->SetSelAttributesColor(clRed);
        QCOMPARE(field_->SelAttributesColor(), clRed);
        Type(field_, QStringLiteral("c"));
        QCOMPARE(ColorAt(field_, 2, 1), clRed);

        // ColorAt() has moved the caret to byte 2; the colour must be set where the following text
        // will go, behind the c.
        field_->SetSelStart(3);
        field_->SetSelAttributesColor(clBlue);
        // Left and right again ends at the same place, but the move drops the blue that was
        // waiting, and the caret reads the colour of the c before it.
        QTest::keyClick(field_, Qt::Key_Left);
        QTest::keyClick(field_, Qt::Key_Right);
        QCOMPARE(field_->SelAttributesColor(), clRed);
        Type(field_, QStringLiteral("d"));
        QCOMPARE(ColorAt(field_, 3, 1), clRed);
    }

    void insertionColourInTheEmptyFieldComesBeforeTheDefault() {
        field_->SetFontColor(clBlack);
        field_->SetSelAttributesColor(clRed);
        // Two characters, to show that the chosen colour also holds for the second one, when the
        // field is no longer empty.
        Type(field_, QStringLiteral("가a"));
        QCOMPARE(ColorAt(field_, 0, 2), clRed);
        QCOMPARE(ColorAt(field_, 2, 1), clRed);
    }

    // A line break is a cell like any other: it keeps the colour it was typed in, reads back in
    // it through either of its two positions, and takes the colour given to a selection that
    // holds it.
    void lineBreakCellsReadTheirOwnColour() {
        field_->SetFontColor(clBlack);
        Type(field_, QStringLiteral("가x"));
        // Red is set for the break alone; navy replaces it before the second line is typed, so
        // each part can be told by its colour.
        field_->SetSelAttributesColor(clRed);
        Type(field_, QStringLiteral("\n"));
        field_->SetSelAttributesColor(clNavy);
        Type(field_, QStringLiteral("다y"));
        QCOMPARE(Bytes(field_->LinesText()), QByteArray("\xB0\xA1x\r\n\xB4\xD9y\r\n"));
        // 가, x, CR, LF, 다, y as the copy command asks them.
        const int start[] = {0, 2, 3, 4, 5, 7};
        const int length[] = {2, 1, 1, 1, 2, 1};
        const TColor expected[] = {clBlack, clBlack, clRed, clRed, clNavy, clNavy};
        for (int cell = 0; cell < 6; ++cell) {
            QCOMPARE(ColorAt(field_, start[cell], length[cell]), expected[cell]);
        }
        QCOMPARE(ColorAt(field_, 3, 2), clRed);
        // Either byte of the break selects all of it.
        field_->SetSelStart(4);
        // The start at 4, between CR and LF, goes back to 3. One byte from there ends at 4, again
        // inside the break, and is extended to 5, which makes the length 2.
        field_->SetSelLength(1);
        QCOMPARE(field_->SelStart(), 3);
        QCOMPARE(field_->SelLength(), 2);

        field_->SetSelStart(2);
        // Bytes 2 to 7 hold x (1), the break (2) and 다 (2), so the break is coloured as part of a
        // longer selection.
        field_->SetSelLength(5);
        field_->SetSelAttributesColor(clLime);
        QCOMPARE(ColorAt(field_, 3, 1), clLime);
        QCOMPARE(ColorAt(field_, 4, 1), clLime);
        field_->SetSelStart(3);
        field_->SetSelLength(2);
        field_->SetSelAttributesColor(clWindowText);
        // Only the break becomes automatic; the characters on both sides keep their lime.
        QCOMPARE(ColorAt(field_, 3, 1), clWindowText);
        QCOMPARE(ColorAt(field_, 2, 1), clLime);
        QCOMPARE(ColorAt(field_, 5, 2), clLime);
    }

    void lineBreakTypedAtALineStartTakesTheTypingFormatThere() {
        field_->SetFontColor(clBlack);
        Type(field_, QStringLiteral("ab"));
        field_->SetSelStart(0);
        field_->SetSelLength(2);
        field_->SetSelAttributesColor(clRed);
        // Nothing stands before the caret here, so the typing format is that of the character
        // after it, red, and not the field's black default.
        QTest::keyClick(field_, Qt::Key_Home, Qt::ControlModifier);
        Type(field_, QStringLiteral("\n"));
        QCOMPARE(Bytes(field_->LinesText()), QByteArray("\r\nab\r\n"));
        // Bytes 0 and 1 are CR and LF, 2 and 3 the letters.
        for (int byte = 0; byte < 4; ++byte) {
            QCOMPARE(ColorAt(field_, byte, 1), clRed);
        }
    }

    void emptySelectionReadsTheTypingFormatThere() {
        Type(field_, QStringLiteral("ab"));
        field_->SetSelStart(1);
        field_->SetSelLength(1);
        field_->SetSelAttributesColor(clRed);
        // At byte 2 the caret follows the red b; at byte 1 it follows the a, so it reads the
        // automatic colour although the red b comes next.
        field_->SetSelStart(2);
        QCOMPARE(field_->SelAttributesColor(), clRed);
        field_->SetSelStart(1);
        QCOMPARE(field_->SelAttributesColor(), clWindowText);
    }
};

// Gives main the number it adds to its failures, zero when all tests pass.
int RunTextModelTests(int argc, char** argv) {
    TextModelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "textmodel_test.moc"
