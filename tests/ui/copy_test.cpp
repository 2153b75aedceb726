// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include "tests/support/formcontrols.h"
#include "tests/ui/formfixture.h"

// The copy command: the field's whole text as chat markup on the clipboard.
class CopyTest : public QObject {
    Q_OBJECT

    TRichEdit* Field() { return Controls(Form1).RichEdit(); }

  private slots:
    // QTest runs this before each test function and each data row, so a row never sees text,
    // colour or selection left by the one before.
    void init() { CreateMainForm(); }
    void cleanup() { DestroyMainForm(); }

    void emptyFieldLeavesEverythingAsItWas() {
        RecordingClipboard clipboard;
        Controls(Form1).btnCopy()->click();
        QVERIFY(clipboard.writes.empty());
        // The focus is still where start-up put it: a copy with nothing to take must not pull it
        // into the field.
        QCOMPARE(QApplication::focusWidget(), Controls(Form1).ColorBox());
        QVERIFY(ShownExceptions().isEmpty());
    }

    // Offsets and lengths in the triples count bytes of the Korean code page, not characters. In
    // the hangul row 안녕 fills bytes 0 to 3, so the exclamation mark is the run that starts at 4
    // with length 1.
    void runsOfEqualColourBecomeTags_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("runs");  // start, length, colour triples
        QTest::addColumn<QByteArray>("markup");
        QTest::newRow("two runs") << "abcd" << QList<int>{2, 2, clRed}
                                  << QByteArray("[charname:ab;0 0 0][charname:cd;1 0 0]");
        // Colour channels come out as fractions of full intensity: navy's blue of 0x80 is written
        // 0.5, and silver's 0xC0 is written 0.75 in all three channels.
        QTest::newRow("hangul") << "안녕!" << QList<int>{0, 4, clNavy, 4, 1, clSilver}
                                << QByteArray(
                                       "[charname:\xBE\xC8\xB3\xE7;0 0 0.5]"
                                       "[charname:!;0.75 0.75 0.75]");
        // Semicolons and closing brackets in the text go into the tag unescaped.
        QTest::newRow("brackets stay")
            << "a;b]" << QList<int>{0, 4, clTeal} << QByteArray("[charname:a;b];0 0.5 0.5]");
        // The untouched space between the two red letters stays black, so the result is three
        // tags. Equal colours join only when their characters are neighbours.
        QTest::newRow("same colour apart") << "a b" << QList<int>{0, 1, clRed, 2, 1, clRed}
                                           << QByteArray(
                                                  "[charname:a;1 0 0][charname: ;0 0 0]"
                                                  "[charname:b;1 0 0]");
    }
    void runsOfEqualColourBecomeTags() {
        QFETCH(QString, text);
        QFETCH(QList<int>, runs);
        QFETCH(QByteArray, markup);
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), text);
        // Takes the flat list three numbers at a time. With six entries it runs for 0 and 3; the
        // bound keeps it from reading past the end if a triple were incomplete.
        for (int i = 0; i + 2 < runs.size(); i += 3) {
            ColourField(runs[i], runs[i + 1], runs[i + 2]);
        }
        Controls(Form1).btnCopy()->click();
        QCOMPARE(clipboard.writes.size(), size_t{1});
        QCOMPARE(QByteArray::fromStdString(clipboard.writes[0]), markup);
        // The last coloured run was the selection before the copy, for example bytes 2 to 4 of
        // "abcd". Afterwards the whole text is selected and the field has the focus.
        QCOMPARE(Field()->SelStart(), 0);
        QCOMPARE(Field()->SelLength(), Field()->GetTextLen());
        QCOMPARE(QApplication::focusWidget(), Field());
    }

    void ctrlCInTheFieldCopiesTheWholeTextAsMarkup() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "abcd");
        ColourField(2, 2, clRed);
        // Selects "bc", which straddles the colour change. A copy of the selection alone would
        // give one letter in each tag, so the full "ab" and "cd" show that the selection does not
        // limit the copy.
        Field()->SetSelStart(1);
        Field()->SetSelLength(2);
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.writes,
                 (std::vector<std::string>{"[charname:ab;0 0 0][charname:cd;1 0 0]"}));
        QCOMPARE(Field()->SelStart(), 0);
        QCOMPARE(Field()->SelLength(), 4);
        // Copying again at once gives the same markup.
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier);
        // The second copy starts from the full selection the first one left, and must still write
        // a new entry of its own.
        QCOMPARE(clipboard.writes.size(), size_t{2});
        QCOMPARE(clipboard.writes[1], clipboard.writes[0]);
    }

    void ctrlCWithOtherModifiersOrInTheColourBoxCopiesNothing() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "ab");
        // Only plain Ctrl+C in the field is the copy command. The field holds text here, so an
        // empty list of writes means the key was not taken as a copy, not that there was nothing
        // to copy.
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        Controls(Form1).ColorBox()->setFocus();
        QTest::keyClick(Controls(Form1).ColorBox(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(clipboard.writes.empty());
    }

    void contextMenuItemCopies() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "xy");
        // Fires the menu's action directly, without opening the menu.
        Controls(Form1).N1()->trigger();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{"[charname:xy;0 0 0]"}));
    }

    void focusInTheColourBoxEndsInTheField() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "ab");
        // Typing needed the field, so the focus is moved away again to make the copy bring it
        // back.
        Controls(Form1).ColorBox()->setFocus();
        Controls(Form1).btnCopy()->click();
        QCOMPARE(QApplication::focusWidget(), Field());
        QCOMPARE(clipboard.writes.size(), size_t{1});
    }

    void automaticColourGivesItsIndexAsRed() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "ab");
        // This colour is a system colour whose low byte is an index, 8 for window text, and not an
        // RGB value. Read as the red channel, 8 of 255 is about 0.031, which is written as 0.03.
        ColourField(0, 2, clWindowText);
        Controls(Form1).btnCopy()->click();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{"[charname:ab;0.03 0 0]"}));
    }

    void lineBreaksInsideTheTextStayInTheMarkup() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "ab");
        // Ctrl+J enters the line break, because the field discards Enter.
        QTest::keyClick(Field(), Qt::Key_J, Qt::ControlModifier);
        TypeText(Field(), "cd");
        // The field's own text ends its last line with a break too. The markup keeps the one
        // between "ab" and "cd" and leaves out the final one.
        QCOMPARE(Field()->LinesText(), std::string("ab\r\ncd\r\n"));
        Controls(Form1).btnCopy()->click();
        QCOMPARE(clipboard.writes, (std::vector<std::string>{"[charname:ab\r\ncd;0 0 0]"}));
    }

    // Roads through the field as a user takes them: text typed and pasted, colours chosen in the
    // colour box, "\n" a line break typed with Ctrl+J; "|Red|" chooses a colour with nothing
    // selected,
    // "<...>" pastes plain text from another program.
    void whatTheFieldShowsIsWhatTheMarkupCarries_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QByteArray>("markup");
        // "ab" is typed and "cd" pasted while black is the typing colour, so they share one tag.
        // Red is chosen before "ef" is pasted, which gives the second.
        QTest::newRow("pasted plain text takes the typing colour")
            << "ab<cd>|Red|<ef>" << QByteArray("[charname:abcd;0 0 0][charname:ef;1 0 0]");
        // The break is a character with a colour of its own: typed between the choice of red and
        // the choice of navy, it becomes a red tag holding only CR LF.
        QTest::newRow("a line break keeps the colour it was typed in")
            << "가x|Red|\n|Navy|다y"
            << QByteArray(
                   "[charname:\xB0\xA1x;0 0 0][charname:\r\n;1 0 0]"
                   "[charname:\xB4\xD9y;0 0 0.5]");
    }
    void whatTheFieldShowsIsWhatTheMarkupCarries() {
        QFETCH(QString, road);
        QFETCH(QByteArray, markup);
        RecordingClipboard clipboard;
        Field()->setFocus();
        // One match is one step of the road, and the captured group tells which kind. The
        // single-character group comes last, so that "<cd>" is taken whole as a paste of "cd" and
        // not as four typed characters. A dot does not match a newline, hence the group for it.
        static const QRegularExpression step(QStringLiteral("<([^>]*)>|\\|(\\w+)\\||(\n)|(.)"));
        for (auto it = step.globalMatch(road); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.hasCaptured(1)) {
                // Sets Qt's clipboard directly, as another program would. The recorder does not
                // count this, so one entry is still expected at the end.
                QGuiApplication::clipboard()->setText(match.captured(1));
                QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
            } else if (match.hasCaptured(2)) {
                // The roads know two colour names; anything other than "Red" is taken as navy.
                const TColor color = match.captured(2) == QLatin1String("Red") ? clRed : clNavy;
                Controls(Form1).ColorBox()->SetSelected(color);
                // The change handler is called explicitly, which passes the colour just selected
                // on to the field.
                Form1->ColorBoxChange(Controls(Form1).ColorBox());
            } else if (match.hasCaptured(3)) {
                QTest::keyClick(Field(), Qt::Key_J, Qt::ControlModifier);
            } else {
                TypeText(Field(), match.captured(4));
            }
        }
        QTest::keyClick(Field(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.writes.size(), size_t{1});
        QCOMPARE(QByteArray::fromStdString(clipboard.writes[0]), markup);
    }

    // No recorder stands in here, so the copy reaches Qt's clipboard. The text must arrive as
    // Unicode, not as code page bytes, and plain text must be the only format offered.
    void reachesTheSystemClipboardAsUnicodeText() {
        Field()->setFocus();
        TypeText(Field(), "안녕 abc");
        Controls(Form1).btnCopy()->click();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QString("[charname:안녕 abc;0 0 0]"));
        QCOMPARE(data->formats(), QStringList{"text/plain"});
    }

    // Byte positions of "ab안" by character.
    static int ByteOf(int character) { return character <= 2 ? character : 4; }

    // How the user left the field before a copy the clipboard refuses: the keys after typing
    // "ab안" (Left moves, Shift+Left selects backwards), whether a colour is then chosen with
    // nothing selected, and the field's cursor as anchor and position in characters.
    void failedCopyLeavesTheSelectionAndTheCaretAsTheyWere_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("typingColour");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        // The anchor and position columns count characters: "ab안" has three, while its end is byte
        // 4.
        QTest::newRow("caret at the end") << "" << false << 3 << 3;
        QTest::newRow("caret inside") << "<" << false << 2 << 2;
        // Two steps back from the end leave the anchor at 3 and the position at 1. In bytes that
        // is a selection from 1 with length 3, since 안 takes two.
        QTest::newRow("selected backwards") << "{{" << false << 3 << 1;
        QTest::newRow("a colour for the text typed next") << "<<" << true << 1 << 1;
    }
    void failedCopyLeavesTheSelectionAndTheCaretAsTheyWere() {
        QFETCH(QString, keys);
        QFETCH(bool, typingColour);
        QFETCH(int, anchor);
        QFETCH(int, position);
        // A known text is put there first, so that a refused copy can be shown to have left it
        // alone.
        QGuiApplication::clipboard()->setText("before");
        RecordingClipboard clipboard;
        clipboard.failing = true;
        Field()->setFocus();
        TypeText(Field(), "ab안");
        // "{" sends Shift+Left; any other character in the keys column sends a plain Left.
        for (const QChar key : keys) {
            QTest::keyClick(Field(), Qt::Key_Left,
                            key == u'{' ? Qt::ShiftModifier : Qt::NoModifier);
        }
        if (typingColour) {
            Controls(Form1).ColorBox()->SetSelected(clRed);
            Form1->ColorBoxChange(Controls(Form1).ColorBox());
        }
        Controls(Form1).btnCopy()->click();
        QCOMPARE(ShownExceptions(), QStringList{"Cannot open clipboard."});
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        QCOMPARE(QApplication::focusWidget(), Field());
        // The byte selection has a start and a length but no direction, so the smaller of anchor
        // and position gives the start.
        QCOMPARE(Field()->SelStart(), ByteOf(std::min(anchor, position)));
        QCOMPARE(Field()->SelLength(), ByteOf(std::max(anchor, position)) - Field()->SelStart());
        QCoreApplication::processEvents();  // whatever the program left for the widget
        // Only the text cursor tells a backward selection from a forward one: 3 to 1 and 1 to 3
        // cover the same bytes.
        QCOMPARE(Field()->textCursor().anchor(), anchor);
        QCOMPARE(Field()->textCursor().position(), position);
        // What is typed next lands where it would have, in the colour it would have taken.
        clipboard.failing = false;
        TypeText(Field(), "x");
        Controls(Form1).btnCopy()->click();
        // A single entry in total, so the refused copy recorded nothing.
        QCOMPARE(clipboard.writes.size(), size_t{1});
        // Typing replaces a selection and otherwise inserts. The backward selection is replace(1,
        // 2) and gives "ax"; the caret at the end is replace(3, 0) and gives "ab안x".
        const QString expected =
            QString("ab안").replace(std::min(anchor, position), std::abs(anchor - position), "x");
        QCOMPARE(Field()->toPlainText(), expected);
        if (typingColour) {
            // The red chosen before the failure has to survive it: x goes in after "a" and splits
            // the black text into two tags.
            QCOMPARE(QByteArray::fromStdString(clipboard.writes[0]),
                     QByteArray("[charname:a;0 0 0][charname:x;1 0 0][charname:b\xBE\xC8;0 0 0]"));
        }
    }

    // A field that cannot take the focus stops the walk at its first cell; the user's selection
    // stays all the same.
    void refusedFocusLeavesTheSelectionAsItWas() {
        RecordingClipboard clipboard;
        Field()->setFocus();
        TypeText(Field(), "abc");
        QTest::keyClick(Field(), Qt::Key_Left, Qt::ShiftModifier);
        // With the focus elsewhere, the copy has to ask for it, and the disabled field then
        // refuses.
        Controls(Form1).ColorBox()->setFocus();
        Field()->setEnabled(false);
        Controls(Form1).btnCopy()->click();
        Field()->setEnabled(true);
        QCOMPARE(ShownExceptions(), QStringList{"Cannot focus a disabled or invisible window."});
        QVERIFY(clipboard.writes.empty());
        // Shift+Left from the end selected "c", byte 2 with length 1. The anchor checked below is
        // still 3, so the selection also kept its backward direction.
        QCOMPARE(Field()->SelStart(), 2);
        QCOMPARE(Field()->SelLength(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(Field()->textCursor().anchor(), 3);
    }
};

QObject* NewCopyTest() {
    return new CopyTest;
}

#include "copy_test.moc"
