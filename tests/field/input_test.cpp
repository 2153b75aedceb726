// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <stdexcept>

#include "tests/field/fieldwindow.h"

namespace {

// Exercises how text gets into a TRichEdit, whichever way it comes. For each test function and
// data row, init shows a new FieldWindow; small helpers then send the field key clicks, clipboard
// pastes, drag events or input method events, and the test compares the resulting text, cursor,
// colours or shown exceptions. Positions and lengths asked of the field count code page bytes, so
// a Hangul syllable takes two and a line break two, while QString and QTextCursor count UTF-16
// units. The functions ending in _data run before init, so they fill tables without touching the
// field.
enum class Path { Typing, Paste, InputMethod, Drop };

}  // namespace

// Lets a Path travel through QVariant, which addColumn and QFETCH need for a column of this type.
// The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Path)

// Everything that puts text into the field: keys and the key-press handler, paste, drop, the
// input method and the undo history, with the length limit and the code page on each of them.
class InputTest : public QObject {
    Q_OBJECT

  private:
    // Owns the window between init and cleanup. Destroying it also ends the OnKeyPress connections
    // a test made, so no handler reaches the next row.
    std::unique_ptr<FieldWindow> window_;
    // Points into window_ and is not owned; init sets it again for each row, and it must not be
    // used after cleanup.
    TRichEdit* field_ = nullptr;

    // Goes through the real clipboard and Ctrl+V, so the field's own paste handling runs. The
    // clipboard outlives a test, which is why the text is set right before the key click.
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    }
    void PasteHtml(const QString& html) {
        // Allocated without a matching delete because the clipboard takes ownership in
        // setMimeData.
        auto* data = new QMimeData;
        data->setHtml(html);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    }
    // A drop from another program, proposed as a move; `answered` gets the action the field
    // answered while the drag was over it, which is what the dragging program goes by.
    Qt::DropAction Drop(const QString& text, Qt::DropAction* answered = nullptr,
                        Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction) {
        // Can live on the stack because sendEvent delivers at once: the three events that point to
        // it are handled before Drop returns.
        QMimeData data;
        data.setText(text);
        // The middle of the viewport, in viewport coordinates. Where that lies in the text depends
        // on the layout, so a test on a long text should not count on the exact insertion point.
        const QPoint point = field_->viewport()->rect().center();
        // Drop events go to the widget that accepted the drag's entry.
        QDragEnterEvent enter(point, possible, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(field_->viewport(), &enter);
        // Shift held down makes a move the proposed action where the source allows one, so a copy
        // in the answer comes from the field and not from the event's default.
        QDragMoveEvent move(point, possible, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(field_->viewport(), &move);
        // Enter and move must both be accepted with the same action. If they disagree, the answer
        // is reported as IgnoreAction, so a test expecting a copy fails.
        if (answered) {
            *answered =
                enter.isAccepted() && move.isAccepted() && enter.dropAction() == move.dropAction()
                    ? move.dropAction()
                    : Qt::IgnoreAction;
        }
        // A refused drag never becomes a drop, so the drop event is not sent and the field cannot
        // take text from it.
        if (!move.isAccepted()) {
            return Qt::IgnoreAction;
        }
        QDropEvent drop(QPointF(point), possible, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(field_->viewport(), &drop);
        // An event nobody accepted may still carry its proposed action, so acceptance is checked
        // before the action is returned.
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    // One event carries both the finished text and the next composition, as when an input method
    // completes a syllable while the next has begun. With the default empty preedit, the event
    // also ends the composition.
    void Commit(const QString& commit, const QString& preedit = QString()) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(field_, &event);
    }
    // Leaves the commit string empty, so the event changes the composition without entering text.
    void Preedit(const QString& preedit) {
        QInputMethodEvent event(preedit, {});
        QCoreApplication::sendEvent(field_, &event);
    }
    // The composition is kept in the layout of the cursor's block and not in the document, so
    // toPlainText would not show it.
    QString PreeditText() const { return field_->textCursor().block().layout()->preeditAreaText(); }
    // Lets a table row choose the way in. The action returned by Drop is ignored here; tests that
    // use this look at the text instead.
    void Enter(Path path, const QString& text) {
        switch (path) {
            case Path::Typing:
                Type(field_, text);
                break;
            case Path::Paste:
                Paste(text);
                break;
            case Path::InputMethod:
                Commit(text);
                break;
            case Path::Drop:
                Drop(text);
                break;
        }
    }
    // A handler drops a character by setting it to 0. Only '\r' is dropped here, so a key that
    // yields a line break in another way still gets through, which is what enterAndLineFeed tells
    // apart.
    void DiscardCarriageReturn() {
        connect(field_, &TRichEdit::OnKeyPress, this, [](QObject*, char& key) {
            if (key == '\r') {
                key = 0;
            }
        });
    }

  private slots:
    void init() {
        window_ = std::make_unique<FieldWindow>();
        field_ = window_->field;
        // The list is not part of the window, so messages from an earlier test would otherwise
        // still be there when failingHandlerDropsTheCharacter compares it whole.
        ShownExceptions().clear();
        // A failed check in init keeps the test function from running, so no test works on a field
        // that did not get the focus.
        QVERIFY(ShowWithFocusInField(*window_));
    }
    void cleanup() { window_.reset(); }

    // With '\r' discarded, Enter, its Shift, Alt and keypad forms and Ctrl+M leave no break, while
    // Ctrl+Enter and Ctrl+J still do. The last two rows show that Enter does break the line when
    // nothing is discarded.
    void enterAndLineFeed_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("discardCarriageReturn");
        QTest::addColumn<bool>("lineBreak");
        const Qt::KeyboardModifiers none;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << true << false;
        QTest::newRow("Shift+Enter")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << false;
        QTest::newRow("Alt+Enter")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << true << false;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true << false;
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << true << false;
        QTest::newRow("Ctrl+Enter")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << true << true;
        QTest::newRow("Ctrl+J") << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << true << true;
        QTest::newRow("Enter, nothing discarded") << int(Qt::Key_Return) << none << false << true;
        QTest::newRow("Shift+Enter, nothing discarded")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << true;
    }
    void enterAndLineFeed() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, discardCarriageReturn);
        QFETCH(bool, lineBreak);
        if (discardCarriageReturn) {
            DiscardCarriageReturn();
        }
        Type(field_, QStringLiteral("ab"));
        // Puts the cursor between a and b, so a break shows as two lines and a discarded key
        // leaves both the text and the cursor as they were.
        field_->SetSelStart(1);
        QTest::keyClick(field_, Qt::Key(key), modifiers);
        // QTextEdit itself answers Shift+Enter with U+2028 inside the same paragraph. The raw text
        // is searched because toPlainText turns that character into a plain '\n' and would hide
        // it.
        QVERIFY(!field_->document()->toRawText().contains(QChar::LineSeparator));
        if (lineBreak) {
            // LinesText ends each line with CR LF, the last one too, so "ab" on one line reads
            // "ab\r\n".
            QCOMPARE(Bytes(field_->LinesText()), QByteArray("a\r\nb\r\n"));
            // The cursor moves from 1 to 3 because the break counts as two bytes.
            QCOMPARE(field_->SelStart(), 3);
        } else {
            QCOMPARE(Bytes(field_->LinesText()), QByteArray("ab\r\n"));
            QCOMPARE(field_->SelStart(), 1);
        }
    }

    // Lists what the handler gets, one byte per call: a syllable arrives as lead byte, then trail
    // byte. The emoji is two UTF-16 units but gives a single '?', and a no-break space is offered
    // as an ordinary space.
    void keyPressSeesCodePageBytes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("keys");
        QTest::newRow("letter") << "a" << QByteArray("a");
        QTest::newRow("Hangul syllable") << "한" << QByteArray("\xC7\xD1");
        QTest::newRow("e with acute") << "é" << QByteArray("?");
        QTest::newRow("emoji") << "\U0001F600" << QByteArray("?");
        QTest::newRow("no-break space") << "\u00A0" << QByteArray(" ");
        // An empty `typed` stands for the Return key, which the test clicks directly.
        QTest::newRow("Enter") << "" << QByteArray("\r");
    }
    void keyPressSeesCodePageBytes() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, keys);
        QByteArray seen;
        connect(field_, &TRichEdit::OnKeyPress, this, [&](QObject* sender, char& key) {
            // QCOMPARE returns from the lambda alone. The failure is still recorded, and the byte
            // is then missing from `seen`.
            QCOMPARE(sender, field_);
            seen += key;
        });
        if (typed.isEmpty()) {
            QTest::keyClick(field_, Qt::Key_Return);
        } else {
            Type(field_, typed);
        }
        QCOMPARE(seen, keys);
        // Left out for Enter, where the handler sees one '\r' but the text gets a line break, so
        // the bytes offered are not the bytes stored.
        if (!typed.isEmpty()) {
            QCOMPARE(Bytes(field_->LinesText()), keys + "\r\n");
        }
    }

    // Setting either byte of a syllable to 0 must drop the whole syllable, never leave half of
    // one.
    void handlerChangesOrDropsTheCharacter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("result");
        // The length is given because a QByteArray built from "\0" alone would be empty, and the
        // handler would find no byte at to[0].
        QTest::newRow("letter dropped") << "a" << QByteArray("a") << QByteArray("\0", 1) << "";
        QTest::newRow("lead byte set to 0")
            << "한" << QByteArray("\xC7") << QByteArray("\0", 1) << "";
        QTest::newRow("trail byte set to 0")
            << "한" << QByteArray("\xD1") << QByteArray("\0", 1) << "";
        QTest::newRow("letter changed") << "a" << QByteArray("a") << QByteArray("b") << "b";
        QTest::newRow("syllable changed")
            << "한" << QByteArray("\xC7\xD1") << QByteArray("\xB0\xA1") << "가";
        // 0xB0 is the first half of a two-byte character. Left alone it becomes '?', and the y
        // typed next must stay a y and not be joined to it.
        QTest::newRow("lead byte left alone")
            << "a" << QByteArray("a") << QByteArray("\xB0") << "?";
        QTest::newRow("letter turned into Enter")
            << "a" << QByteArray("a") << QByteArray("\r") << "\n";
    }
    void handlerChangesOrDropsTheCharacter() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, result);
        // Counts the bytes already replaced. For C7 D1 to B0 A1, C7 matches at index 0 and becomes
        // B0, then D1 matches at index 1 and becomes A1; after that nothing matches and y passes
        // unchanged.
        int index = 0;
        connect(field_, &TRichEdit::OnKeyPress, this, [&](QObject*, char& key) {
            // `from` lists bytes to change in their order; each one is replaced by its match.
            for (int i = 0; i < from.size(); ++i) {
                if (key == from[i] && i == index) {
                    key = to[i];
                    ++index;
                    return;
                }
            }
        });
        // The x and y on either side show that the change touches the middle character and nothing
        // else.
        Type(field_, QStringLiteral("x") + typed + QStringLiteral("y"));
        QCOMPARE(field_->toPlainText(), QStringLiteral("x") + result + QStringLiteral("y"));
    }

    void backspaceIsOfferedAsCharacter8() {
        // The handler holds this by reference, so clearing it later changes what the same
        // connection does on the second Backspace.
        bool discard = true;
        connect(field_, &TRichEdit::OnKeyPress, this, [&](QObject*, char& key) {
            if (key == '\b' && discard) {
                key = 0;
            }
        });
        Type(field_, QStringLiteral("ab"));
        QTest::keyClick(field_, Qt::Key_Backspace);
        QCOMPARE(field_->toPlainText(), QStringLiteral("ab"));
        discard = false;
        QTest::keyClick(field_, Qt::Key_Backspace);
        QCOMPARE(field_->toPlainText(), QStringLiteral("a"));
    }

    // An exception from the handler counts as a refusal of that one character: typing goes on with
    // c, and the error is shown once. The expected message has a full stop that the thrown text
    // lacks.
    void failingHandlerDropsTheCharacter() {
        connect(field_, &TRichEdit::OnKeyPress, this, [](QObject*, char& key) {
            if (key == 'b') {
                throw std::runtime_error("Key refused");
            }
        });
        Type(field_, QStringLiteral("abc"));
        QCOMPARE(field_->toPlainText(), QStringLiteral("ac"));
        QCOMPARE(ShownExceptions(), QStringList{QStringLiteral("Key refused.")});
    }

    void tabMovesTheFocus() {
        Type(field_, QStringLiteral("a"));
        QTest::keyClick(field_, Qt::Key_Tab);
        // The focus change may need the event loop, so the check is repeated until it holds or
        // times out. The text is compared afterwards to show that no tab character was entered.
        QTRY_VERIFY(window_->other->hasFocus());
        QCOMPARE(field_->toPlainText(), QStringLiteral("a"));
    }

    // The limit here is 256 bytes, and each typed character is judged by itself. After 255 letters
    // a syllable or a line break needs two bytes and is refused, yet the b after it needs one and
    // is taken.
    void typingStopsAtTheLimit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString full(255, u'a');
        QTest::newRow("256 letters") << QString(300, u'a') << QString(256, u'a');
        QTest::newRow("128 syllables") << QString(130, u'한') << QString(128, u'한');
        QTest::newRow("letter after 255") << full + "bc" << full + "b";
        QTest::newRow("syllable after 255") << full + "한b" << full + "b";
        QTest::newRow("line break after 255") << full + "\nb" << full + "b";
        // 254 + 2 = 256, so the break fills the field exactly and the b is refused.
        QTest::newRow("line break after 254") << full.left(254) + "\nb" << full.left(254) + "\n";
    }
    void typingStopsAtTheLimit() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Type(field_, typed);
        QCOMPARE(field_->toPlainText(), kept);
        QVERIFY(field_->GetTextLen() <= 256);
    }

    // What counts is the length after the selection is replaced. With one letter selected, 255 + 2
    // = 257 is too long, and the selected letter must survive the refusal; with two selected, 254
    // + 2 = 256 fits.
    void typingOverASelectionAtTheLimit() {
        Type(field_, QString(256, u'a'));
        field_->SetSelStart(0);
        field_->SetSelLength(1);
        Type(field_, QStringLiteral("한"));
        QCOMPARE(field_->toPlainText(), QString(256, u'a'));
        field_->SetSelStart(0);
        field_->SetSelLength(2);
        Type(field_, QStringLiteral("한"));
        QCOMPARE(field_->toPlainText(), QStringLiteral("한") + QString(254, u'a'));
    }

    void pasteIsCutAtACharacterBoundary_data() {
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("fits") << 0 << "가나 ab"
                              << "가나 ab";
        // Six bytes are free, which is room for three syllables of two bytes each.
        QTest::newRow("syllables cut") << 250 << "가나다라"
                                       << "가나다";
        QTest::newRow("half a syllable refused") << 255 << "가"
                                                 << "";
        // A paste stops at the first character that does not fit: a brings the field to 255, the
        // syllable needs two bytes, and b is not taken although it would fit. Typing differs, as
        // the row "syllable after 255" shows.
        QTest::newRow("letter before a syllable") << 254 << "a가b"
                                                  << "a";
        QTest::newRow("too long") << 0 << QString(300, u'b') << QString(256, u'b');
        QTest::newRow("line break needs two") << 255 << "\r\nb"
                                              << "";
        // 252 + 1 for x + 2 for the break + 1 for y makes 256, so z is cut.
        QTest::newRow("line break fits") << 252 << "x\r\nyz"
                                         << "x\ny";
        // Each takes two UTF-16 units and gives one byte, or two units and two bytes.
        QTest::newRow("emoji past the limit")
            << 0 << QString::fromUtf8("\U0001F600").repeated(300) << QString(256, u'?');
        // 1 + 127 * 2 = 255, and one more break would make 257, so the field ends one byte short
        // of the limit.
        QTest::newRow("CR LF past the limit")
            << 1 << QStringLiteral("\r\n").repeated(200) << QString(127, u'\n');
        // CR, LF, CR LF, U+2028 and U+2029 each give one break; CR LF must not give two.
        QTest::newRow("line breaks of all kinds") << 0 << "a\rb\nc\r\nd\u2028e\u2029f"
                                                  << "a\nb\nc\nd\ne\nf";
    }
    void pasteIsCutAtACharacterBoundary() {
        QFETCH(int, filled);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        Type(field_, QString(filled, u'x'));
        Paste(pasted);
        QCOMPARE(field_->toPlainText(), QString(filled, u'x') + kept);
    }

    // Taking out two letters leaves 254 bytes and so room for two, and just the first of the two
    // syllables is pasted.
    void pasteReplacesTheSelection() {
        Type(field_, QString(256, u'a'));
        field_->SetSelStart(0);
        field_->SetSelLength(2);
        Paste(QStringLiteral("가나"));
        QCOMPARE(field_->toPlainText(), QStringLiteral("가") + QString(254, u'a'));
    }

    void pastedTextPassesNoKeyPress() {
        // This handler would drop any character offered to it, so text that arrives whole has not
        // been through it.
        connect(field_, &TRichEdit::OnKeyPress, this, [](QObject*, char& key) { key = 0; });
        Paste(QStringLiteral("a\r\nb"));
        QCOMPARE(Bytes(field_->LinesText()), QByteArray("a\r\nb\r\n"));
    }

    // Plain text, pasted or dropped, looks and copies as typed text: it takes the format that
    // typing at the insertion point would take, its line breaks too.
    void plainTextTakesTheTypingFormat_data() {
        QTest::addColumn<Path>("path");
        QTest::addColumn<QString>("before");     // typed first; "[...]" is selected at the end
        QTest::addColumn<TColor>("setForNext");  // set with nothing selected, or 0
        QTest::addColumn<TColor>("expected");
        QTest::newRow("paste after black text") << Path::Paste << "x" << TColor(0) << clBlack;
        QTest::newRow("paste after a colour set for the next text")
            << Path::Paste << "x" << clRed << clRed;
        QTest::newRow("paste into the empty field") << Path::Paste << "" << TColor(0) << clBlack;
        QTest::newRow("paste into the empty field after a colour set")
            << Path::Paste << "" << clLime << clLime;
        QTest::newRow("paste over a blue selection")
            << Path::Paste << "x[b]" << TColor(0) << clBlue;
        QTest::newRow("drop after black text") << Path::Drop << "x" << TColor(0) << clBlack;
        QTest::newRow("drop into the empty field") << Path::Drop << "" << TColor(0) << clBlack;
    }
    void plainTextTakesTheTypingFormat() {
        QFETCH(Path, path);
        QFETCH(QString, before);
        QFETCH(TColor, setForNext);
        QFETCH(TColor, expected);
        field_->SetFontColor(clBlack);
        const bool selected = before.endsWith(u']');
        // The brackets mark the selection and are not typed.
        Type(field_, QString(before).remove(u'[').remove(u']'));
        if (selected) {
            // The selection is the last byte of the text, so a bracketed part has to be a single
            // one-byte character at the end of `before`.
            field_->SetSelStart(field_->GetTextLen() - 1);
            field_->SetSelLength(1);
            field_->SetSelAttributesColor(clBlue);
        }
        // Nothing is selected in the rows that use this, so the colour goes to the text entered
        // next. As 0 means no colour, a row cannot ask for the colour whose value is 0.
        if (setForNext != 0) {
            field_->SetSelAttributesColor(setForNext);
        }
        // The byte where the new text will start. With a selection that is its beginning: 1 for
        // "x[b]", since the paste replaces the b.
        const int at = field_->SelStart();
        Enter(path, QStringLiteral("y\nz"));
        // For a drop this also shows that the middle of the viewport led to the end of the short
        // text, so the bytes counted from `at` are the dropped ones.
        QCOMPARE(field_->toPlainText().mid(field_->toPlainText().size() - 3),
                 QStringLiteral("y\nz"));
        // y, the CR and the LF of the break asked one byte at a time, then z
        for (int byte = at; byte < at + 4; ++byte) {
            QCOMPARE(ColorAt(field_, byte, 1), expected);
        }
        // Text that was there before must keep its own colour, also when another was set for what
        // follows.
        if (at > 0 && !selected) {
            QCOMPARE(ColorAt(field_, 0, 1), clBlack);
        }
    }

    void richTextWithoutAColourOfItsOwnHasTheAutomaticColour() {
        field_->SetFontColor(clBlack);
        Type(field_, QStringLiteral("x"));
        // Were the typing colour used for y, it would come out red; the expected clWindowText
        // shows that rich text does not take it.
        field_->SetSelAttributesColor(clRed);
        auto* data = new QMimeData;
        data->setHtml(QStringLiteral("<p>y<span style=\"color:#0000ff\">z</span></p>"));
        // The clipboard offers the same text in both forms. The blue z shows that the HTML was
        // used.
        data->setText(QStringLiteral("yz"));
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field_->toPlainText(), QStringLiteral("xyz"));
        QCOMPARE(ColorAt(field_, 1, 1), clWindowText);
        QCOMPARE(ColorAt(field_, 2, 1), clBlue);
    }

    void pastedHtmlGivesItsTextAndTextColours() {
        PasteHtml(QStringLiteral(
            "<p><span style=\"color:#ff0000\">가</span>b<img src=\"picture.png\">"
            "<span style=\"font-family:Courier; font-size:40pt; color:rgba(0,0,255,0.2)\">c</span>"
            "</p><p>d</p>"));
        QCOMPARE(field_->toPlainText(), QStringLiteral("가bc\nd"));
        // Offsets are in bytes: the syllable takes 0 and 1, b is 2, c is 3, the break takes 4 and
        // 5, and d is 6.
        QCOMPARE(ColorAt(field_, 0, 2), clRed);
        QCOMPARE(ColorAt(field_, 2, 1), clWindowText);
        // The span's transparency is lost and plain blue remains.
        QCOMPARE(ColorAt(field_, 3, 1), clBlue);
        QCOMPARE(ColorAt(field_, 6, 1), clWindowText);
        const QString raw = field_->document()->toRawText();
        // A text document holds an image as this character, so its absence means the picture left
        // no trace in the text.
        QVERIFY(!raw.contains(QChar::ObjectReplacementCharacter));
        field_->SetSelStart(3);
        field_->SetSelLength(1);
        QVERIFY(field_->textCursor().charFormat().font().family() != QStringLiteral("Courier"));
    }

    // HTML that Qt's reader could not read at once (too deep or too large) enters as plain
    // text: the data's text/plain if it has one, else the HTML's own text; in the typing colour.
    void htmlTooDeepOrTooLargeEntersAsPlainText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<TColor>("colour");
        const auto nested = [](int depth, const QString& inner) {
            return QStringLiteral("<div>").repeated(depth) + inner +
                   QStringLiteral("</div>").repeated(depth);
        };
        const QString lime = QStringLiteral("<span style=\"color:#00ff00\">ab</span>");
        // The span around "ab" is a level too: 63 div elements and one span make 64, and the next
        // row makes 65.
        QTest::newRow("64 levels are read") << nested(63, lime) << ""
                                            << "ab" << clLime;
        QTest::newRow("65 levels are not") << nested(64, lime) << ""
                                           << "ab" << clRed;
        QTest::newRow("unclosed elements nest too")
            << QStringLiteral("<b>").repeated(70) + lime << ""
            << "ab" << clRed;
        QTest::newRow("too deep, with plain text") << nested(65, lime) << "cd"
                                                   << "cd" << clRed;
        // The comment pads the HTML without adding text or depth. Its marks take 4 + 3 = 7
        // characters, so the whole comes to exactly 16 * 1024; with 6 in place of 7 the next row
        // is one character longer.
        QTest::newRow("16 K characters are read")
            << lime + "<!--" + QString(16 * 1024 - 7 - lime.size(), u'x') + "-->"
            << ""
            << "ab" << clLime;
        QTest::newRow("more are not")
            << lime + "<!--" + QString(16 * 1024 - 6 - lime.size(), u'x') + "-->"
            << ""
            << "ab" << clRed;
        // The title, style sheet, script and image add nothing, entities are decoded, runs of
        // spaces shrink to one, and paragraphs, br and list items each start a line.
        QTest::newRow("the HTML's text")
            << nested(65,
                      "<html><head><title>T</title><style>p { color: blue }</style></head>"
                      "<body><p>a &amp;  b</p>\n<p>c<br>d&#xAC00;<img src=\"x.png\"></p>"
                      "<script>e</script><ul><li>f</li><li>g&lt;</li></ul></body></html>")
            << ""
            << "a & b\nc\nd가\nf\ng<" << clRed;
    }
    void htmlTooDeepOrTooLargeEntersAsPlainText() {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QFETCH(QString, kept);
        QFETCH(TColor, colour);
        field_->SetFontColor(clBlack);
        field_->SetSelAttributesColor(clRed);
        auto* data = new QMimeData;
        data->setHtml(html);
        // An empty `plain` leaves text/plain out of the data altogether, so the fallback has to
        // come from the HTML itself.
        if (!plain.isEmpty()) {
            data->setText(plain);
        }
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field_->toPlainText(), kept);
        // Bytes 0 and 1 are enough, as each `kept` text begins with two one-byte characters.
        QCOMPARE(ColorAt(field_, 0, 1), colour);
        QCOMPARE(ColorAt(field_, 1, 1), colour);
    }

    void pastedTableGivesItsCellsAsLines() {
        PasteHtml(QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>"));
        QVERIFY(field_->toPlainText().contains(QStringLiteral("a\nb")));
        // Qt keeps a table as a child frame of the root frame, so having none means that the cells
        // became ordinary paragraphs.
        QCOMPARE(field_->document()->rootFrame()->childFrames().size(), 0);
    }

    void pastedHtmlLoadsNothingItNames() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile sheet(dir.filePath(QStringLiteral("red.css")));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write("p { color: #ff0000; }");
        // Closed before use so that the rule is written out by the time the document below reads
        // the sheet.
        sheet.close();
        const QString html =
            QStringLiteral(
                "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"
                "</head><body><p>ab</p></body></html>")
                .arg(QUrl::fromLocalFile(sheet.fileName()).toString());
        // A plain document would load the sheet and colour the text red.
        QTextDocument loading;
        loading.setHtml(html);
        QTextCursor probe(&loading);
        // The format of a cursor is that of the character before it, so position 1 asks for the a.
        probe.setPosition(1);
        // Proves that the link and the sheet work. Without this, a wrong path would also leave the
        // pasted text uncoloured and the last check would pass for nothing.
        QCOMPARE(probe.charFormat().foreground().color(), QColor(Qt::red));

        PasteHtml(html);
        QCOMPARE(field_->toPlainText(), QStringLiteral("ab"));
        QCOMPARE(ColorAt(field_, 0, 1), clWindowText);
    }

    // The program a move came from deletes its text whatever the field took, so a drop from
    // another program is taken as a copy, and answered as one while the drag is still over the
    // field.
    void dropFromOutsideIsCutAndTakenAsACopy() {
        Qt::DropAction answered = Qt::IgnoreAction;
        QCOMPARE(Drop(QStringLiteral("가나"), &answered), Qt::CopyAction);
        QCOMPARE(answered, Qt::CopyAction);
        QCOMPARE(field_->toPlainText(), QStringLiteral("가나"));
        // Empties the field so that the second part can fill it to two bytes below the limit.
        field_->selectAll();
        QTest::keyClick(field_, Qt::Key_Delete);

        Type(field_, QString(254, u'a'));
        QCOMPARE(Drop(QStringLiteral("가나"), &answered), Qt::CopyAction);
        QCOMPARE(answered, Qt::CopyAction);
        const QString text = field_->toPlainText();
        // 254 letters and one syllable are 255 UTF-16 units but 256 bytes. The syllable is counted
        // and not looked up at a position, because the drop point falls somewhere inside the
        // wrapped letters.
        QCOMPARE(text.size(), 255);
        QCOMPARE(text.count(u'가'), 1);
        QCOMPARE(field_->GetTextLen(), 256);
    }

    void dragThatAllowsOnlyAMoveIsRefused() {
        // Starts as CopyAction so that the IgnoreAction checked below must have been written by
        // Drop.
        Qt::DropAction answered = Qt::CopyAction;
        QCOMPARE(Drop(QStringLiteral("ab"), &answered, Qt::MoveAction), Qt::IgnoreAction);
        QCOMPARE(answered, Qt::IgnoreAction);
        QCOMPARE(field_->GetTextLen(), 0);
    }

    // Needs a windowing system with drag and drop: run in an X server (field_tests_drag).
    void dragMoveInsideTheFullFieldKeepsTheText() {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            QSKIP("The offscreen platform has no drag and drop");
        }
        // 4 + 252 = 256 bytes: the field is full, so a move that counted the dragged text as an
        // addition would be cut.
        const QString text = QStringLiteral("가나") + QString(252, u'a');
        Type(field_, text);
        QCOMPARE(field_->GetTextLen(), 256);
        field_->SetSelStart(0);
        field_->SetSelLength(4);
        // The widget shows the selection, scrolled into view, before the next event: the points
        // to press and release are taken from that view.
        QCoreApplication::sendPostedEvents(field_, QEvent::MetaCall);
        QWindow* window = window_->windowHandle();
        QWidget* viewport = field_->viewport();
        QTextCursor at(field_->document());
        // Document positions count characters: 1 lies between the two selected syllables, so the
        // press grabs the selection, and 6 lies after four of the letters, where the text is to
        // land.
        at.setPosition(1);
        // The mouse events are sent to the top-level window, so viewport points are mapped to its
        // coordinates.
        const QPoint grab = viewport->mapTo(window_.get(), field_->cursorRect(at).center());
        at.setPosition(6);
        const QPoint target = viewport->mapTo(window_.get(), field_->cursorRect(at).center());

        QTest::mousePress(window, Qt::LeftButton, {}, grab);
        // Has to be set up before the move that starts the drag: that move does not return until
        // the drag ends, and the timer fires inside the drag's own event loop to bring the
        // release.
        QTimer::singleShot(50, this, [&] {
            QTest::mouseMove(window, target);
            QTest::mouseMove(window, target + QPoint(1, 0));
            QTest::mouseRelease(window, Qt::LeftButton, {}, target + QPoint(1, 0));
        });
        // Past the drag distance: the field starts the drag, which runs until the release.
        QTest::mouseMove(window, grab + QPoint(QApplication::startDragDistance() + 5, 0));
        QTRY_COMPARE(field_->GetTextLen(), 256);
        QCOMPARE(field_->toPlainText(),
                 QString(4, u'a') + QStringLiteral("가나") + QString(248, u'a'));
    }

    // Needs a windowing system with drag and drop: run in an X server (field_tests_drag).
    // The other program ends the drag as the field answered it while the drag was over it.
    void dropFromAnotherProgramThatDoesNotFitLeavesItsText() {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            QSKIP("The offscreen platform has no drag and drop");
        }
        Type(field_, QString(250, u'a'));
        QWidget* viewport = field_->viewport();
        // The source runs in a process of its own and knows nothing of this window, so it gets the
        // target in screen coordinates.
        const QPoint target = viewport->mapToGlobal(viewport->rect().center());
        QProcess source;
        source.start(QStringLiteral(CHATCOLOR_DRAG_SOURCE),
                     {QString(40, u'b'), QString::number(target.x()), QString::number(target.y())});
        QVERIFY(source.waitForStarted());
        // Waiting this way keeps events running, which the field needs to answer the drag. A
        // blocking wait for the process would leave the source without an answer.
        QTRY_VERIFY_WITH_TIMEOUT(source.state() == QProcess::NotRunning, 20000);
        QCOMPARE(source.exitCode(), 0);
        QCOMPARE(source.readAllStandardOutput().trimmed(), QByteArray("copy"));
        // 250 letters leave six bytes, so six of the 40 are taken, and the check below wants them
        // side by side.
        QCOMPARE(field_->toPlainText().count(u'b'), 6);
        QCOMPARE(field_->toPlainText().count(u'a'), 250);
        QVERIFY(field_->toPlainText().contains(QString(6, u'b')));
    }

    void inputMethodSyllablesEnterTheField() {
        Preedit(QStringLiteral("ㅇ"));
        Preedit(QStringLiteral("안"));
        // A composition is not yet text, so the document stays empty until the commit.
        QVERIFY(field_->document()->isEmpty());
        QCOMPARE(PreeditText(), QStringLiteral("안"));
        // The first syllable is committed and the next composition begins in the same event.
        Commit(QStringLiteral("안"), QStringLiteral("ㄴ"));
        Preedit(QStringLiteral("녕"));
        Commit(QStringLiteral("녕"));
        QCOMPARE(Bytes(field_->LinesText()), QByteArray("\xBE\xC8\xB3\xE7\r\n"));
        QCOMPARE(PreeditText(), QString());
        QCOMPARE(field_->SelStart(), 4);
    }

    // From 253 bytes the first syllable makes 255 and the second no longer fits. The composition
    // sent with a cut or refused commit must still appear, and the one-byte b then fills the last
    // place.
    void inputMethodCommitIsCutAtTheLimitAndThePreeditStays() {
        Type(field_, QString(253, u'a'));
        Commit(QStringLiteral("가나"), QStringLiteral("ㄷ"));
        QCOMPARE(field_->toPlainText(), QString(253, u'a') + QStringLiteral("가"));
        QCOMPARE(PreeditText(), QStringLiteral("ㄷ"));
        Commit(QStringLiteral("다"), QStringLiteral("ㄹ"));
        QCOMPARE(field_->toPlainText(), QString(253, u'a') + QStringLiteral("가"));
        QCOMPARE(PreeditText(), QStringLiteral("ㄹ"));
        Commit(QStringLiteral("b"));
        QCOMPARE(field_->GetTextLen(), 256);
        QCOMPARE(PreeditText(), QString());
    }

    // Each commit is a separate event, so the limit has to be checked against the text already
    // there: 128 * 2 = 256 bytes, and the last two commits add nothing.
    void inputMethodTakesAtMost128Syllables() {
        for (int i = 0; i < 130; ++i) {
            Commit(QStringLiteral("한"));
        }
        QCOMPARE(field_->toPlainText(), QString(128, u'한'));
    }

    void inputMethodCommitTakesTheDefaultFormat() {
        field_->SetFontColor(clBlack);
        Commit(QStringLiteral("한"));
        QCOMPARE(ColorAt(field_, 0, 2), clBlack);
    }

    void undoCannotGoPastTheLimit() {
        // A maximum of 0 means no limit.
        field_->SetMaxLength(0);
        Type(field_, QString(10, u'a'));
        // The text is already longer than the new limit. Deleting it makes the undo the step that
        // would bring ten letters back into a field for five.
        field_->SetMaxLength(5);
        field_->selectAll();
        QTest::keyClick(field_, Qt::Key_Delete);
        QCOMPARE(field_->GetTextLen(), 0);
        QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field_->GetTextLen(), 0);
        // The refused undo must not be lost: with the limit gone, the same key restores the text,
        // and redo deletes it again.
        field_->SetMaxLength(0);
        QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field_->toPlainText(), QString(10, u'a'));
        // The redo keys differ between platforms, so the first one of the current platform is
        // used.
        const QKeyCombination redo = QKeySequence(QKeySequence::Redo)[0];
        QTest::keyClick(field_, redo.key(), redo.keyboardModifiers());
        QCOMPARE(field_->GetTextLen(), 0);
    }

    void charactersTheCodePageLacksBecomeQuestionMarks_data() {
        QTest::addColumn<Path>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const struct {
            const char* name;
            Path path;
        } paths[] = {{"typing", Path::Typing},
                     {"paste", Path::Paste},
                     {"input method", Path::InputMethod},
                     {"drop", Path::Drop}};
        // Repeats the same characters for each way in, since each must convert them alike; the
        // name of the path goes into the row name to keep the rows apart.
        for (const auto& [name, path] : paths) {
            QTest::addRow("%s: e with acute", name) << path << "é"
                                                    << "?";
            QTest::addRow("%s: emoji", name) << path << "a\U0001F600b"
                                             << "a?b";
            QTest::addRow("%s: conjoining jamo", name) << path << "\u1100"
                                                       << "?";
            QTest::addRow("%s: tag character", name) << path << "\U000E0041"
                                                     << "?";
            QTest::addRow("%s: no-break space", name) << path << "a\u00A0b"
                                                      << "a b";
            QTest::addRow("%s: Hangul and letters", name) << path << "한 a"
                                                          << "한 a";
            // Typing is left out because a typed Tab moves the focus and enters nothing, as
            // tabMovesTheFocus shows.
            if (path != Path::Typing) {
                // The letter after the escape is z because a hex escape takes as many hex digits
                // as follow: "\x01b" would be the single character 0x1B.
                QTest::addRow("%s: control character", name) << path << "a\x01z"
                                                             << "a?z";
                QTest::addRow("%s: tab", name) << path << "a\tb"
                                               << "a\tb";
            }
        }
    }
    void charactersTheCodePageLacksBecomeQuestionMarks() {
        QFETCH(Path, path);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        Enter(path, text);
        QCOMPARE(field_->toPlainText(), kept);
        // GetTextLen leaves out the CR LF that LinesText puts after the last line, hence the 2.
        QCOMPARE(field_->GetTextLen(), static_cast<int>(field_->LinesText().size()) - 2);
    }
};

// Runs the private slots of InputTest and returns the number of failed tests, so 0 means success.
// The caller must have created the application object, as the tests open widgets.
int RunInputTests(int argc, char** argv) {
    InputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "input_test.moc"
