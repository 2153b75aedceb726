// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

#include "tests/field/fieldwindow.h"
#include "tests/field/hangulinput.h"

// Feeds the field the recorded preedit and commit events from the hangul helpers, then checks its
// text, colours and selection. A composing syllable lives outside the document until it is
// committed or the program's access to the field ends the composition. The field counts in bytes,
// two for a Hangul syllable, while QTextCursor counts characters, so the tests use both kinds of
// position. Several tests fill the field to its 256 bytes to see when a composition is refused.
// The declaration here lets a test data column hold the framework.
Q_DECLARE_METATYPE(hangul::Framework)

// The input method's composition in the field, driven by the events a real Hangul input method
// sends: what the program reads while a syllable is composing, and compositions begun over a
// selection.
class CompositionTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<FieldWindow> window_;
    TRichEdit* field_ = nullptr;

    // The preedit is kept in the layout of the caret's block, not in the document, so toPlainText
    // doesn't contain it. An empty result means that nothing is composing.
    QString PreeditText() const { return field_->textCursor().block().layout()->preeditAreaText(); }
    // Start and length are in bytes, as the field counts them. Both setters also end a running
    // composition.
    void Select(int start, int length) {
        field_->SetSelStart(start);
        field_->SetSelLength(length);
    }
    // Shared by the tests whose outcome must not depend on how the framework commits: ibus sends
    // an empty event first, fcitx5 does not.
    static void AddFrameworks() {
        QTest::addColumn<hangul::Framework>("framework");
        QTest::newRow("fcitx5") << hangul::Framework::Fcitx5;
        QTest::newRow("ibus") << hangul::Framework::Ibus;
    }

  private slots:
    void init() {
        window_ = std::make_unique<FieldWindow>();
        field_ = window_->field;
        QVERIFY(ShowWithFocusInField(*window_));
        // Gives uncoloured text a known colour, which later checks compare with clBlack.
        field_->SetFontColor(clBlack);
    }
    void cleanup() { window_.reset(); }

    void readingTheFieldTypesTheComposition_data() { AddFrameworks(); }
    void readingTheFieldTypesTheComposition() {
        QFETCH(hangul::Framework, framework);
        // Leaves 안 committed and 녕 still composing, which is why the document shows only the first
        // syllable.
        hangul::Send(field_, hangul::kAnnyeongComposing, framework);
        QCOMPARE(field_->toPlainText(), QStringLiteral("안"));

        // Reading the lines types the composing 녕 into the document first. The bytes are 안 (BE C8)
        // and 녕 (B3 E7), followed by a line end.
        QCOMPARE(Bytes(field_->LinesText()), QByteArray("\xBE\xC8\xB3\xE7\r\n"));
        QCOMPARE(PreeditText(), QString());
        QCOMPARE(field_->SelStart(), 4);
        // The whole text selected, as after a copy: the input method's own commit of the
        // composition it was told to drop replaces nothing.
        Select(0, 4);
        hangul::SendAfterReset(field_, QStringLiteral("녕"), framework);
        QCOMPARE(field_->toPlainText(), QStringLiteral("안녕"));
        QCOMPARE(field_->SelLength(), 4);

        // The repeated commit was swallowed once, and only once: a new composition that ends in
        // the same 녕 must be typed. The old 안녕 is followed by 가, 안 and 녕.
        field_->SetSelStart(4);
        hangul::Send(field_, hangul::kGaComposing, framework);
        hangul::Send(field_, hangul::Committed(QStringLiteral("가")), framework);
        hangul::Send(field_, hangul::kAnnyeongComposing, framework);
        hangul::Send(field_, hangul::Committed(QStringLiteral("녕")), framework);
        QCOMPARE(field_->toPlainText(), QStringLiteral("안녕가안녕"));
    }

    void compositionEndedByTheProgramTakesTheTypingColour() {
        field_->SetSelAttributesColor(clBlue);
        hangul::Send(field_, hangul::kGaComposing);
        // This read is what ends the composition; the syllable must then be typed in the blue set
        // beforehand, not in the field's font colour.
        QCOMPARE(field_->SelAttributesColor(), clBlue);
        QCOMPARE(field_->toPlainText(), QStringLiteral("가"));
        QCOMPARE(ColorAt(field_, 0, 2), clBlue);
    }

    // The numbers select the cases of the switch in the test, so a new row needs a case of its
    // own.
    void everyReadOrChangeComesAfterTheComposition_data() {
        QTest::addColumn<int>("operation");
        QTest::newRow("LinesText") << 0;
        QTest::newRow("GetTextLen") << 1;
        QTest::newRow("SelStart") << 2;
        QTest::newRow("SelLength") << 3;
        QTest::newRow("SetSelStart") << 4;
        QTest::newRow("SetSelLength") << 5;
        QTest::newRow("SelAttributesColor") << 6;
        QTest::newRow("SetSelAttributesColor") << 7;
    }
    void everyReadOrChangeComesAfterTheComposition() {
        QFETCH(int, operation);
        hangul::Send(field_, hangul::kAnnyeongComposing);
        switch (operation) {
            case 0:
                field_->LinesText();
                break;
            case 1:
                QCOMPARE(field_->GetTextLen(), 4);
                break;
            case 2:
                QCOMPARE(field_->SelStart(), 4);
                break;
            case 3:
                field_->SelLength();
                break;
            case 4:
                field_->SetSelStart(0);
                break;
            case 5:
                field_->SetSelLength(0);
                break;
            case 6:
                field_->SelAttributesColor();
                break;
            case 7:
                field_->SetSelAttributesColor(clRed);
                break;
        }
        // toPlainText doesn't end a composition by itself, so finding both syllables proves that
        // the operation did.
        QCOMPARE(field_->toPlainText(), QStringLiteral("안녕"));
        QCOMPARE(PreeditText(), QString());
    }

    void compositionOverASelectionTakesItsFirstCharactersColour_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("colours");  // one per character of the text
        // The field reads a teal, b red, c lime, d black: the caret's format, that of the
        // character before it, is another colour than the first selected character's.
        QTest::newRow("middle") << 1 << 2 << false << "a가d" << QList<int>{clTeal, clRed, clBlack};
        QTest::newRow("middle, backwards")
            << 1 << 2 << true << "a가d" << QList<int>{clTeal, clRed, clBlack};
        QTest::newRow("whole line") << 0 << 4 << false << "가" << QList<int>{clTeal};
    }
    void compositionOverASelectionTakesItsFirstCharactersColour() {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, backwards);
        QFETCH(QString, text);
        QFETCH(QList<int>, colours);
        Type(field_, QStringLiteral("abcd"));
        const TColor letterColours[] = {clTeal, clRed, clLime};
        // Colours a, b and c one at a time; d keeps the black set by init.
        for (int i = 0; i < 3; ++i) {
            Select(i, 1);
            field_->SetSelAttributesColor(letterColours[i]);
        }
        // One byte per character, so byte positions are the document's.
        QTextCursor selection = field_->textCursor();
        // The first call sets the anchor, the second moves only the caret. Backwards, "middle" has
        // its anchor at 3 and its caret at 1, so the first selected character is not found at the
        // anchor.
        selection.setPosition(backwards ? start + length : start);
        selection.setPosition(backwards ? start : start + length, QTextCursor::KeepAnchor);
        field_->setTextCursor(selection);
        hangul::Send(field_, hangul::kGaComposing);
        hangul::Send(field_, hangul::Committed(QStringLiteral("가")));
        QCOMPARE(field_->toPlainText(), text);
        // Walks the cells by byte: in "a가d" the widths 1, 2 and 1 give the starts 0, 1 and 3.
        int byte = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int width = text[i].unicode() < 0x80 ? 1 : 2;
            QCOMPARE(ColorAt(field_, byte, width), colours[i]);
            byte += width;
        }
    }

    void compositionOverASelectionInAFullFieldKeepsIt_data() { AddFrameworks(); }
    void compositionOverASelectionInAFullFieldKeepsIt() {
        QFETCH(hangul::Framework, framework);
        // 127 syllables of two bytes and two letters make 256 bytes, exactly the limit.
        Type(field_, QString(127, u'가') + QStringLiteral("ab"));
        // Selects the a. Replacing it frees one byte but 나 needs two, so the composition has to be
        // refused and the a kept, with its colour.
        Select(254, 1);
        field_->SetSelAttributesColor(clGreen);
        hangul::Send(field_, hangul::kNaComposing, framework);
        hangul::Send(field_, hangul::Committed(QStringLiteral("나")), framework);
        QCOMPARE(field_->toPlainText(), QString(127, u'가') + QStringLiteral("ab"));
        QCOMPARE(field_->SelStart(), 254);
        QCOMPARE(field_->SelLength(), 1);
        QCOMPARE(ColorAt(field_, 254, 1), clGreen);
        QCOMPARE(ColorAt(field_, 255, 1), clBlack);
    }

    void refusedCompositionKeepsTheSelectionsDirection_data() {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("forwards") << false;
        QTest::newRow("backwards") << true;
    }
    void refusedCompositionKeepsTheSelectionsDirection() {
        QFETCH(bool, backwards);
        Type(field_, QString(127, u'가') + QStringLiteral("ab"));
        // The a: document positions 127 to 128.
        QTextCursor selection = field_->textCursor();
        selection.setPosition(backwards ? 128 : 127);
        selection.setPosition(backwards ? 127 : 128, QTextCursor::KeepAnchor);
        field_->setTextCursor(selection);
        hangul::Send(field_, hangul::kNaComposing);
        hangul::Send(field_, hangul::Committed(QStringLiteral("나")));
        // Checked on the text cursor, because SelStart and SelLength don't tell which end holds
        // the caret.
        QCOMPARE(field_->textCursor().anchor(), backwards ? 128 : 127);
        QCOMPARE(field_->textCursor().position(), backwards ? 127 : 128);
    }

    void compositionEndedByTheProgramOverASelectionInAFullFieldKeepsIt() {
        Type(field_, QString(127, u'가') + QStringLiteral("ab"));
        Select(254, 1);
        hangul::Send(field_, hangul::kNaComposing);
        // Here the program's read ends the composition before any commit. Typing 나 over the a
        // would make 257 bytes, so it is dropped.
        QCOMPARE(field_->GetTextLen(), 256);
        QCOMPARE(field_->SelStart(), 254);
        QCOMPARE(field_->SelLength(), 1);
        QCOMPARE(PreeditText(), QString());
    }

    void compositionOverASelectionThatFitsReplacesIt() {
        Type(field_, QString(127, u'가') + QStringLiteral("ab"));
        // Selects the last 가, which begins at byte 252 (126 times 2). Its two bytes are just what
        // 나 needs, so the field stays full at 256.
        Select(252, 2);
        hangul::Send(field_, hangul::kNaComposing);
        hangul::Send(field_, hangul::Committed(QStringLiteral("나")));
        QCOMPARE(field_->toPlainText(), QString(126, u'가') + QStringLiteral("나ab"));
    }

    void typingPastTheLimitKeepsWhatFitsAndNoJamo() {
        // 130 syllables, each composed and then committed by the next one's first key.
        for (int i = 0; i < 130; ++i) {
            // Only 128 of the 130 syllables fit, since 128 times 2 is 256; the last two must leave
            // nothing behind.
            hangul::Send(field_, hangul::kGaComposing);
            hangul::Send(field_, hangul::Committed(QStringLiteral("가")));
        }
        // One more composition on the full field: GetTextLen ends it, and neither the syllable nor
        // its first ㄱ may remain.
        hangul::Send(field_, hangul::kGaComposing);
        QCOMPARE(field_->GetTextLen(), 256);
        QCOMPARE(field_->toPlainText(), QString(128, u'가'));
        QCOMPARE(PreeditText(), QString());
    }
};

int RunCompositionTests(int argc, char** argv) {
    CompositionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "composition_test.moc"
