// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>
#include <string>
#include <vector>

#include "codepage/codepage.h"
#include "markup/channelgrid.h"
#include "markup/textforms.h"
#include "platform/application/application.h"
#include "platform/colordialog/colordialogwindow.h"
#include "platform/field/mimesnapshot.h"
#include "tests/support/cp949text.h"
#include "tests/support/formcontrols.h"
#include "tests/ui/formfixture.h"
#include "ui/gradientdialog.h"

namespace {

// The data of a clipboard owner that never answers: each question, for its formats or for a
// format's data, waits for it (Qt's 5 s on X11, a second here, which the reader takes for no
// answer) and brings nothing; or one that lists `formats` at once and then sends no data. Counts
// the questions.
class SilentOwnerData : public QMimeData {
  public:
    // The counter is held by reference and must outlive this object, which belongs to the
    // clipboard once it is set there.
    SilentOwnerData(int& questions, QStringList formats)
        : questions_(questions), formats_(std::move(formats)) {}
    // Qt may ask for the formats many times, and each call counts. With no formats to give, the
    // sleep lasts as long as the reader allows for an answer, so the empty list is taken for
    // silence.
    QStringList formats() const override {
        ++questions_;
        if (formats_.isEmpty()) {
            QThread::msleep(field::MimeSnapshot::kUnansweredAfterMs);
        }
        return formats_;
    }

  protected:
    // Reached when a listed format's data is asked for. It waits in the same way and returns an
    // invalid value, whatever type was wanted.
    QVariant retrieveData(const QString& /*mimeType*/, QMetaType /*type*/) const override {
        ++questions_;
        QThread::msleep(field::MimeSnapshot::kUnansweredAfterMs);
        return {};
    }

  private:
    // Both overrides are const, and a reference still lets them count.
    int& questions_;
    QStringList formats_;
};

// The style of the desktops that show icons on a dialog's standard buttons (KDE, and Qt's own
// on X11); the headless platform's shows none.
class ButtonIconsStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Only this hint is answered here. The others go to the base style, so the rest of the
        // dialog looks and measures as before.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

// The two commands below the separator of the field's context menu: a gradient over the
// selection, and pasting chat markup back as coloured text.
class MarkupCommandsTest : public QObject {
    Q_OBJECT

    TRichEdit* field() { return Controls(Form1).RichEdit(); }

    // Moves the field's selection to the cell it reads, so a test that needs a certain selection
    // has to set it after this call.
    TColor ColourAt(int start, int length) {
        field()->SetSelStart(start);
        field()->SetSelLength(length);
        return field()->SelAttributesColor();
    }
    // The colour of each byte position's cell, one-byte cells only.
    std::vector<TColor> Colours(int length) {
        // Reads byte by byte, which would split a two-byte Hangul cell. It leaves the last cell
        // selected.
        std::vector<TColor> colours;
        for (int i = 0; i < length; ++i) {
            colours.push_back(ColourAt(i, 1));
        }
        return colours;
    }
    void Select(int start, int length) {
        field()->SetSelStart(start);
        field()->SetSelLength(length);
    }

  private slots:
    // Each test gets a form of its own, with an empty field and the focus in it.
    void init() {
        CreateMainForm();
        field()->setFocus();
    }
    void cleanup() { DestroyMainForm(); }

    void theMenuKeepsItsFirstItemsAndAddsTwoBelowASeparator() {
        const QList<QAction*> items = Controls(Form1).PopupMenu()->actions();
        // A lower bound, since items follow after these six.
        QVERIFY(items.size() >= 6);
        const QList<TMenuItem*> expected{Controls(Form1).N1(), Controls(Form1).N2(),
                                         Controls(Form1).N3(), Controls(Form1).N4(),
                                         Controls(Form1).N5(), Controls(Form1).N6()};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(items[i], expected[i]);
        }
        QCOMPARE(Controls(Form1).N1()->ShortCut(), 16451);
        QCOMPARE(Controls(Form1).N3()->ShortCut(), 16450);
        QVERIFY(Controls(Form1).N4()->isSeparator());
        QCOMPARE(Controls(Form1).N5()->Caption(), QString("그라데이션..."));
        QCOMPARE(Controls(Form1).N6()->Caption(), QString("마크업 붙여넣기"));
        // The two added commands have no shortcut, which 0 stands for.
        QCOMPARE(Controls(Form1).N5()->ShortCut(), 0);
        QCOMPARE(Controls(Form1).N6()->ShortCut(), 0);
    }

    void gradientIsOfferedOnlyWhileTheFieldHoldsText() {
        // The state is read from an opened menu each time, because that is when the items are
        // enabled or disabled.
        QVERIFY(!EnabledItemsOfTheOpenedMenu().contains(Controls(Form1).N5()));
        TypeText(field(), "a");
        QVERIFY(EnabledItemsOfTheOpenedMenu().contains(Controls(Form1).N5()));
        QTest::keyClick(field(), Qt::Key_Backspace);
        const QList<QAction*> enabled = EnabledItemsOfTheOpenedMenu();
        QVERIFY(!enabled.contains(Controls(Form1).N5()));
        // The other commands stay as they were, the markup paste too: whether the clipboard
        // holds markup is known only after reading it.
        QVERIFY(enabled.contains(Controls(Form1).N1()) && enabled.contains(Controls(Form1).N3()) &&
                enabled.contains(Controls(Form1).N6()));
        // A disabled item does nothing, from code neither.
        bool shown = false;
        // Queued before the click, because a dialog that did open would hold Click() in its own
        // event loop. The check would run there, note the dialog and close it, so the test fails
        // instead of hanging.
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<TGradientDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        Controls(Form1).N5()->Click();
        QApplication::processEvents();  // the check above runs here when no dialog opened
        QVERIFY(!shown);
    }

    void gradientStartsFromTheSelectionsFirstAndLastCell() {
        TypeText(field(), "abcdef");
        // Only b and e, the ends of the selection, are coloured; c and d stay black and have no
        // say in the proposed colours.
        ColourField(1, 1, clRed);
        ColourField(4, 1, clBlue);
        Select(1, 4);
        RunGradientDialog([](TGradientDialog* dialog) {
            QCOMPARE(dialog->StartColor(), clRed);
            QCOMPARE(dialog->EndColor(), clBlue);
            QCOMPARE(Controls(dialog).StartColorBox()->Selected(), clRed);
            QCOMPARE(Controls(dialog).EndColorBox()->Selected(), clBlue);
            // Four cells, far apart: one colour each.
            QCOMPARE(dialog->MaxSteps(), 4);
            // The dialog starts with as many steps as possible.
            QCOMPARE(dialog->Steps(), 4);
            const auto& runs = Controls(dialog).Preview()->DrawnRuns();
            QCOMPARE(runs.size(), size_t{4});
            // The preview shows the selected text alone, without the a and the f around it.
            QCOMPARE(runs.front().first + runs[1].first + runs[2].first + runs.back().first,
                     QString("bcde"));
            QCOMPARE(runs.front().second, QColor(255, 0, 0));
            QCOMPARE(runs.back().second, QColor(0, 0, 255));
            QCOMPARE(Controls(dialog).Preview()->Background(), QColor(0x57, 0x57, 0x57));
            // a, the four cells, f: six tags.
            QCOMPARE(dialog->Figures().tags, 6);
            QCOMPARE(Controls(dialog).FiguresLabel()->text(),
                     QString("태그 6개, 마크업 %1바이트").arg(dialog->Figures().bytes));
            dialog->reject();
        });
    }

    void gradientOkColoursTheSelectionAsOneUndoStep() {
        RecordingClipboard clipboard;
        TypeText(field(), "abcdef");
        ColourField(1, 1, clRed);
        ColourField(4, 1, clBlue);
        // Colours() moves the selection, so the selection is made after it.
        const std::vector<TColor> before = Colours(6);
        Select(1, 4);
        RunGradientDialog([](TGradientDialog* dialog) {
            // Two steps over four cells give two cells to each: "bc" takes the start colour and
            // "de" the end colour.
            Controls(dialog).StepsEdit()->setValue(2);
            Controls(dialog).ButtonBox()->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(Copied(clipboard),
                 std::string(
                     "[charname:a;0 0 0][charname:bc;1 0 0][charname:de;0 0 1][charname:f;0 0 0]"));
        QCOMPARE(Colours(6), (std::vector<TColor>{clBlack, clRed, clRed, clBlue, clBlue, clBlack}));
        QTRY_COMPARE(QApplication::focusWidget(), field());
        // One undo takes back the whole gradient. A step for each coloured run would leave part of
        // it in the field.
        QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Colours(6), before);
        QCOMPARE(field()->LinesText(), std::string("abcdef\r\n"));
    }

    void gradientCancelChangesNothing() {
        TypeText(field(), "abcdef");
        ColourField(0, 6, clRed);
        // The number of undo steps would also give away a change that was made and taken back,
        // which the colours alone do not show.
        const int undoSteps = field()->document()->availableUndoSteps();
        // The colour dialog and the colour box belong to the main form and outlive the gradient
        // dialog, so a cancelled pick could leave traces in both.
        const TColor dialogColour = Controls(Form1).ColorDialog()->Color();
        const int entries = Controls(Form1).ColorBox()->Colors().Count();
        RunGradientDialog([](TGradientDialog* dialog) {
            // A colour picked in the colour dialog, then Cancel.
            WhenModalShows<ColorDialogWindow>([](ColorDialogWindow* window) {
                window->SetCurrentColor(QColor(255, 128, 0));
                window->accept();
            });
            // The answer above has to be waiting already, for this click opens the colour dialog
            // and returns only after it is closed.
            Controls(dialog).EndColorButton()->click();
            QCOMPARE(dialog->EndColor(), RGB(255, 128, 0));
            // A colour outside the box's list is shown as its three channels.
            QCOMPARE(Controls(dialog).EndColorBox()->currentText(), QString("255,128,0"));
            Controls(dialog).ButtonBox()->button(QDialogButtonBox::Cancel)->click();
        });
        // The selection was not changed after colouring, and all six cells must still be red.
        QCOMPARE(Colours(6), std::vector<TColor>(6, clRed));
        QCOMPARE(field()->document()->availableUndoSteps(), undoSteps);
        QCOMPARE(Controls(Form1).ColorDialog()->Color(), dialogColour);
        QCOMPARE(Controls(Form1).ColorBox()->Colors().Count(), entries);
    }

    void gradientCancelKeepsTheSelectionAndTheTypingColour() {
        TypeText(field(), "abcdef");
        // Selected from the end towards the start, as Shift+Left selects.
        QTest::keyClick(field(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(field(), Qt::Key_Left, Qt::ShiftModifier);
        RunGradientDialog([](TGradientDialog* dialog) { dialog->reject(); });
        // The anchor stays at the end and the caret two letters before it. Restoring by start and
        // length would turn the selection round, with the anchor at 4 and the caret at 6.
        QCOMPARE(field()->textCursor().anchor(), 6);
        QCOMPARE(field()->textCursor().position(), 4);

        // A colour chosen for the text typed next at the caret holds through a cancelled
        // gradient.
        QTest::keyClick(field(), Qt::Key_End);
        // With nothing selected this sets the colour of the text typed next. Any move of the caret
        // by the dialog could lose it.
        field()->SetSelAttributesColor(clLime);
        RunGradientDialog([](TGradientDialog* dialog) { dialog->reject(); });
        QTest::keyClicks(field(), "g");
        // The typed g is the seventh byte, at position 6.
        QCOMPARE(ColourAt(6, 1), clLime);
    }

    void gradientOkKeepsTheColourPickedInItsColourDialog() {
        TypeText(field(), "abc");
        RunGradientDialog([](TGradientDialog* dialog) {
            WhenModalShows<ColorDialogWindow>([](ColorDialogWindow* window) {
                window->SetCurrentColor(QColor(255, 128, 0));
                window->accept();
            });
            Controls(dialog).StartColorButton()->click();
            dialog->accept();
        });
        // After OK the form's colour dialog keeps the picked colour, whereas after Cancel it has
        // its earlier one again.
        QCOMPARE(Controls(Form1).ColorDialog()->Color(), RGB(255, 128, 0));
        // The colour box's list is the colour button's matter.
        QCOMPARE(Controls(Form1).ColorBox()->Colors().Count(), 16);
    }

    void gradientOverAWholeHangulLineCostsOneTagPerChannelText() {
        RecordingClipboard clipboard;
        // 128 syllables of two bytes fill the field's 256 bytes.
        TypeText(field(), QString(128, QChar(0xAC00)));
        ColourField(0, 256, clRed);
        // Only the last syllable differs, so the gradient runs from red to maroon.
        ColourField(254, 2, clMaroon);
        // Nothing selected: the whole line.
        Select(3, 0);
        RunGradientDialog([](TGradientDialog* dialog) {
            // Red falls from 1 to 0.5 in hundredths, which gives 51 different values. More steps
            // would repeat a value already written, so 128 cells do not raise the number.
            QCOMPARE(dialog->MaxSteps(), 51);
            QCOMPARE(dialog->Figures().tags, 51);
            dialog->accept();
        });
        const std::string smooth = Copied(clipboard);
        QCOMPARE(TagCount(smooth), 51);
        // 128 cells over 51 steps come to about two and a half each; the first step takes three.
        QVERIFY(smooth.starts_with("[charname:" + Repeat(kHangul, 3) + ";1 0 0]"));
        QVERIFY(smooth.ends_with(";0.5 0 0]"));

        Select(0, 0);
        RunGradientDialog([](TGradientDialog* dialog) {
            // The ends are read from the line as the first gradient left it, and they are
            // unchanged.
            QCOMPARE(dialog->StartColor(), clRed);
            QCOMPARE(dialog->EndColor(), clMaroon);
            Controls(dialog).StepsEdit()->setValue(8);
            QCOMPARE(Controls(dialog).FiguresLabel()->text().left(6), QString("태그 8개,"));
            dialog->accept();
        });
        const std::string eight = Copied(clipboard);
        QCOMPARE(TagCount(eight), 8);
        // 128 syllables over 8 steps give 16 to each tag.
        QVERIFY(eight.starts_with("[charname:" + Repeat(kHangul, 16) + ";1 0 0][charname:"));
    }

    // Qt's pixmap cache keeps what it draws of an icon under that icon's own key: were each
    // opening's buttons given icons of their own, every opening would leave its pixmaps behind
    // there until the cache is full. On a desktop whose style puts icons on dialog buttons:
    void gradientOpeningsShareTheirButtonIcons() {
        const QString style = QApplication::style()->name();
        QApplication::setStyle(new ButtonIconsStyle(style));
        // A failing QCOMPARE returns from the test at once; the guard puts the style back then
        // too, so later tests do not run with icons.
        const auto restoreStyle = qScopeGuard([&style] { QApplication::setStyle(style); });
        TypeText(field(), "abc");
        std::vector<qint64> icons;
        // Three openings with two buttons each give six keys, in the order OK, Cancel.
        for (int opening = 0; opening < 3; ++opening) {
            RunGradientDialog([&icons](TGradientDialog* dialog) {
                for (const auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
                    const QIcon icon = Controls(dialog).ButtonBox()->button(which)->icon();
                    // 0 stands for a button without an icon, which the first check below refuses;
                    // otherwise three openings without icons would pass as equal.
                    icons.push_back(icon.isNull() ? 0 : icon.cacheKey());
                }
                dialog->reject();
            });
        }
        QCOMPARE(icons.size(), size_t{6});
        QVERIFY(icons[0] != 0 && icons[1] != 0 && icons[0] != icons[1]);
        // The second and the third opening must show the very icons of the first, and the keys
        // tell that: icons loaded anew would look alike but have other keys.
        QCOMPARE(std::vector<qint64>(icons.begin() + 2, icons.begin() + 4),
                 std::vector<qint64>(icons.begin(), icons.begin() + 2));
        QCOMPARE(std::vector<qint64>(icons.begin() + 4, icons.end()),
                 std::vector<qint64>(icons.begin(), icons.begin() + 2));
    }

    void gradientLeavesLineBreaksInTheColourBeforeThem() {
        RecordingClipboard clipboard;
        // The tag's text holds a line break, which the field takes over as a second line.
        clipboard.text = QStringLiteral("[charname:ab\r\ncd;1 1 1]");
        Controls(Form1).N6()->Click();
        QCOMPARE(field()->LinesText(), std::string("ab\r\ncd\r\n"));
        // Six bytes: a, b, CR, LF, c and d.
        Select(0, 6);
        RunGradientDialog([](TGradientDialog* dialog) {
            dialog->SetStartColor(clBlack);
            dialog->SetEndColor(clWhite);
            Controls(dialog).StepsEdit()->setValue(2);
            dialog->accept();
        });
        // The break is not a cell of the gradient. It follows the b in black, so two steps give
        // two tags and none for the break alone.
        QCOMPARE(Copied(clipboard), std::string("[charname:ab\r\n;0 0 0][charname:cd;1 1 1]"));
    }

    void pasteMarkupReplacesTheSelectionByColouredText() {
        RecordingClipboard clipboard;
        TypeText(field(), "xyz");
        // Selects the y, which the pasted text is to replace.
        Select(1, 1);
        clipboard.text = QStringLiteral("[charname:ab;1 0 0][charname:가;0 0 0.5]");
        Controls(Form1).N6()->Click();
        // The selected y is gone, while x and z stay around the pasted text.
        QCOMPARE(field()->LinesText(), "xab" + kHangul + "z\r\n");
        QCOMPARE(ColourAt(0, 1), clBlack);
        QCOMPARE(ColourAt(1, 2), clRed);
        // The syllable starts at byte 3, after x, a and b. A blue of 0.5 reads as navy.
        QCOMPARE(ColourAt(3, 2), clNavy);
        QCOMPARE(ColourAt(5, 1), clBlack);
        QCOMPARE(QApplication::focusWidget(), field());
        // The removal of the y and the coloured insertion are one undo step.
        QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field()->LinesText(), std::string("xyz\r\n"));
    }

    void pastedMarkupCopiesBackAsItWas() {
        RecordingClipboard clipboard;
        // The first text contains a semicolon and a bracket, the second is the opening of a tag
        // itself, so a reader that stopped at the first such character would break them. The
        // hundredths must also survive the field's 255 levels: 0.01 is level 2 or 3, and both
        // write back as 0.01.
        const std::string markup =
            "[charname:" + kHangul + " a;b];1 0.5 0][charname:[charname:;0.01 0.99 0.75]";
        // The clipboard holds Unicode, the expected markup code page 949 bytes. Decode() returns
        // an optional, and these bytes are all valid.
        clipboard.text = QString::fromStdU16String(*codepage::Decode(markup));
        Controls(Form1).N6()->Click();
        QCOMPARE(Copied(clipboard), markup);
    }

    void pasteMarkupReadsWhatOtherWritersAndEditorsGive_data() {
        QTest::addColumn<QByteArray>("clipboard");
        QTest::addColumn<QByteArray>("copied");
        // A break after the last tag belongs to no text, so it is dropped and does not make the
        // clipboard unreadable.
        QTest::newRow("final line break")
            << QByteArray("[charname:a;1 0 0]\n") << QByteArray("[charname:a;1 0 0]");
        QTest::newRow("final CR LF")
            << QByteArray("[charname:a;1 0 0]\r\n") << QByteArray("[charname:a;1 0 0]");
        // U+2028 becomes a line break and the no-break space an ordinary blank. The emoji has no
        // place in code page 949 and becomes a question mark.
        QTest::newRow("line breaks and characters as any paste takes them")
            << QByteArray("[charname:a\u2028b\u00A0c\U0001F600;1 0 0]")
            << QByteArray("[charname:a\r\nb c?;1 0 0]");
        // 0.502 and 0.498 both round to 0.5, so the two letters get one colour and share a tag.
        QTest::newRow("one tag per character")
            << QByteArray("[charname:a;0.502 0 0][charname:b;0.498 0 0]")
            << QByteArray("[charname:ab;0.5 0 0]");
        // The decimals are rounded before they become a level of 255. 0.875 gives 0.88; taken
        // straight to level 223 it would be written back as 0.87. In the same way 0.625 must give
        // 0.63 and not 0.62.
        QTest::newRow("one tag per character, three decimals before ours")
            << QByteArray(
                   "[charname:가;1 0 0][charname:나;0.875 0 0][charname:다;0.75 0 0]"
                   "[charname:라;0.625 0 0][charname:마;0.5 0 0]")
            << QByteArray(
                   "[charname:\xB0\xA1;1 0 0][charname:\xB3\xAA;0.88 0 0]"
                   "[charname:\xB4\xD9;0.75 0 0][charname:\xB6\xF3;0.63 0 0]"
                   "[charname:\xB8\xB6;0.5 0 0]");
    }
    void pasteMarkupReadsWhatOtherWritersAndEditorsGive() {
        QFETCH(QByteArray, clipboard);
        QFETCH(QByteArray, copied);
        RecordingClipboard recording;
        // The rows' input is UTF-8 as in the source, while the expected copy is in code page 949,
        // so the two columns are bytes and not text.
        recording.text = QString::fromUtf8(clipboard);
        Controls(Form1).N6()->Click();
        QCOMPARE(QByteArray::fromStdString(Copied(recording)), copied);
    }

    void pasteMarkupFromAnOwnerThatNeverAnswersAsksOnceAndSaysSo_data() {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<int>("questions");
        // The question for the formats is the only one: after that silence none is asked about
        // data.
        QTest::newRow("no answer at all") << QStringList() << 1;
        // One question for the formats and one for the first data wanted. The other format is not
        // tried, as it would cost the user another wait.
        QTest::newRow("formats but no data") << QStringList{"text/html", "text/plain"} << 2;
    }
    void pasteMarkupFromAnOwnerThatNeverAnswersAsksOnceAndSaysSo() {
        QFETCH(QStringList, formats);
        QFETCH(int, questions);
        TypeText(field(), "abc");
        int asked = 0;
        // The clipboard takes ownership of the data. The guard below is declared after the counter
        // and so runs before the counter goes, which is when the data must be gone.
        QGuiApplication::clipboard()->setMimeData(new SilentOwnerData(asked, formats));
        const auto clear = qScopeGuard([] { QGuiApplication::clipboard()->clear(); });
        QString message;
        // Set up before the click, which does not return until the message is closed.
        WhenModalShows<QMessageBox>([&message](QMessageBox* box) {
            message = box->text();
            box->accept();
        });
        Controls(Form1).N6()->Click();
        QCOMPARE(asked, questions);
        // The clipboard could not be read, which is not to say that it holds no markup.
        QCOMPARE(message,
                 QString("클립보드를 읽지 못했습니다. 클립보드에 글을 둔 프로그램이 응답하지 "
                         "않습니다."));
        // The text typed before is untouched.
        QCOMPARE(field()->LinesText(), std::string("abc\r\n"));
    }

    void pasteMarkupReadsTheTextOfHtmlWhenNoPlainTextIsOffered() {
        RecordingClipboard recording;
        auto* data = new QMimeData;
        // Elements are dropped and entities decoded, so "&lt;b&gt;" becomes the text "<b>" and the
        // bold mark around the first tag disappears.
        data->setHtml(QStringLiteral("<p><b>[charname:a;1 0 0]</b>[charname:&lt;b&gt;;0 0 1]</p>"));
        QGuiApplication::clipboard()->setMimeData(data);
        const auto clear = qScopeGuard([] { QGuiApplication::clipboard()->clear(); });
        Controls(Form1).N6()->Click();
        QCOMPARE(Copied(recording), std::string("[charname:a;1 0 0][charname:<b>;0 0 1]"));
    }

    void pasteMarkupFitsTheLengthLimit() {
        RecordingClipboard clipboard;
        // Leaves 6 of the field's 256 bytes free.
        TypeText(field(), QString(250, QChar('x')));
        clipboard.text = QStringLiteral("[charname:abc;1 0 0][charname:가가가가가;0 1 0]");
        Controls(Form1).N6()->Click();
        // Three bytes of Latin and one Hangul syllable fit into the six bytes left.
        QCOMPARE(field()->GetTextLen(), 255);
        QCOMPARE(field()->LinesText(), std::string(250, 'x') + "abc" + kHangul + "\r\n");
        // The syllable that fitted keeps its tag's green: 250 x and three letters come before it.
        QCOMPARE(ColourAt(253, 2), clLime);
    }

    void pasteOfWhatIsNotMarkupSaysSoAndChangesNothing_data() {
        QTest::addColumn<QByteArray>("clipboard");
        QTest::newRow("plain text") << QByteArray("hello");
        QTest::newRow("empty") << QByteArray();
        // Unlike a final line break, other text after the last tag makes the whole clipboard no
        // markup; the tag in front of it is not pasted alone.
        QTest::newRow("text after the tag") << QByteArray("[charname:a;1 0 0] ok");
        // The form of a tag is right, but a channel above 1 is not a colour.
        QTest::newRow("three decimals written as other markup")
            << QByteArray("[charname:a;1.5 0 0]");
    }
    void pasteOfWhatIsNotMarkupSaysSoAndChangesNothing() {
        QFETCH(QByteArray, clipboard);
        RecordingClipboard recording;
        recording.text = QString::fromUtf8(clipboard);
        TypeText(field(), "abc");
        // With a letter selected, a paste that went ahead in part would show in the text or in the
        // selection.
        Select(1, 1);
        QString message;
        QString caption;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Everything is copied out while the box is open, since it is gone once Click() returns.
        WhenModalShows<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            for (auto* button : box->buttons()) {
                buttons << button->text();
            }
            box->accept();
        });
        Controls(Form1).N6()->Click();
        QCOMPARE(message, QString("클립보드에 있는 글은 채팅 마크업이 아닙니다."));
        QCOMPARE(icon, QMessageBox::Warning);
        // Captioned as the exception box is, with the application's title.
        QCOMPARE(caption, Application->Title());
        // Keeps the comparison above from passing on two empty titles.
        QVERIFY(!caption.isEmpty());
        QCOMPARE(buttons, QStringList{"OK"});
        QCOMPARE(field()->LinesText(), std::string("abc\r\n"));
        QCOMPARE(field()->SelStart(), 1);
        QCOMPARE(field()->SelLength(), 1);
        // The message is a warning of the command's own and did not come by way of an exception.
        QVERIFY(ShownExceptions().isEmpty());
    }
};

// Makes the test object for the test program, as the class is not visible outside this source. It
// has no parent, so the caller owns it.
QObject* NewMarkupCommandsTest() {
    return new MarkupCommandsTest;
}

#include "markup_commands_test.moc"
