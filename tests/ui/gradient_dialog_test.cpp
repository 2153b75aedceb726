// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>

#include "platform/colordialog/colordialogwindow.h"
#include "tests/support/formcontrols.h"
#include "tests/support/mnemonics.h"
#include "tests/ui/formfixture.h"
#include "ui/gradientdialog.h"

namespace {

// The smallest desktop the dialog must fit on: 1366x768 at a scale factor of 1.5.
constexpr QSize kSmallScreen(1366 * 2 / 3, 768 * 2 / 3);

QString TextOf(const TGradientPreview::Runs& runs) {
    QString text;
    for (const auto& [run, color] : runs) {
        text += run;
    }
    return text;
}

// Whether the image holds a pixel of nearly the colour inside the rectangle: a glyph's stroke
// drawn in that colour and not just its antialiased edge over the background.
bool ShowsColourIn(const QImage& image, const QRect& rect, const QColor& colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 24 &&
                std::abs(pixel.green() - colour.green()) < 24 &&
                std::abs(pixel.blue() - colour.blue()) < 24) {
                return true;
            }
        }
    }
    return false;
}

// Answers each colour dialog that opens while it lives; the answer closes it.
class ColourDialogAnswers {
  public:
    explicit ColourDialogAnswers(std::function<void(ColorDialogWindow*)> answer) {
        QObject::connect(&poll_, &QTimer::timeout, [this, answer] {
            if (auto* window =
                    qobject_cast<ColorDialogWindow*>(QApplication::activeModalWidget())) {
                ++shown_;
                answer(window);
            }
        });
        poll_.start(10);
    }
    int Shown() const { return shown_; }

  private:
    QTimer poll_;
    int shown_ = 0;
};

}  // namespace

// The gradient dialog as its user meets it: the preview of the whole selection, the keys of its
// buttons and boxes, and its mnemonics.
class GradientDialogTest : public QObject {
    Q_OBJECT

    TRichEdit* Field() { return Controls(Form1).RichEdit(); }

  private slots:
    void init() {
        CreateMainForm();
        Field()->setFocus();
    }
    void cleanup() { DestroyMainForm(); }

    // The longest lines of the field: 128 syllables of two bytes, 255 of the widest Latin letter.
    void thePreviewShowsEveryCellOfAFullLine_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("128 syllables") << QString(128, QChar(0xD7A3));
        QTest::newRow("255 letters") << QString(255, QChar('W'));
        QTest::newRow("words") << QString("가나다 라마바사 ").repeated(15) + "끝";
    }
    void thePreviewShowsEveryCellOfAFullLine() {
        QFETCH(QString, line);
        TypeSelectedLine(line, clRed);
        RunGradientDialog([&line](TGradientDialog* dialog) {
            dialog->SetEndColor(clBlue);
            TGradientPreview* preview = Controls(dialog).Preview();
            const QString drawn = TextOf(preview->DrawnRuns());
            QCOMPARE(drawn, line);
            QVERIFY(preview->font() == Controls(Form1).RichEdit()->font());
            for (int i = 0; i < drawn.size(); ++i) {
                if (drawn[i] == ' ') {
                    continue;  // a space at the end of a line may hang past it, as in any text
                }
                const QRectF cell = preview->CharacterRect(i);
                QVERIFY2(QRectF(preview->rect()).contains(cell),
                         qPrintable(QString("cell %1 at %2,%3 %4x%5 outside the preview %6x%7")
                                        .arg(i)
                                        .arg(cell.x())
                                        .arg(cell.y())
                                        .arg(cell.width())
                                        .arg(cell.height())
                                        .arg(preview->width())
                                        .arg(preview->height())));
            }
            // What the preview says it draws is drawn: the last cell in the end colour.
            const QImage image = preview->grab().toImage();
            const QRect last = preview->CharacterRect(drawn.size() - 1).toAlignedRect();
            QVERIFY(ShowsColourIn(image, last, QColor(0, 0, 255)));
            QVERIFY2(dialog->frameGeometry().width() <= kSmallScreen.width() &&
                         dialog->frameGeometry().height() <= kSmallScreen.height(),
                     qPrintable(QString("%1x%2").arg(dialog->width()).arg(dialog->height())));
        });
    }

    // A line break takes no cell of the preview.
    void thePreviewLeavesLineBreaksOut() {
        RecordingClipboard clipboard;
        clipboard.text = QStringLiteral("[charname:ab\r\ncd;1 0 0]");
        Controls(Form1).N6()->Click();
        Field()->SetSelStart(0);
        Field()->SetSelLength(6);
        RunGradientDialog([](TGradientDialog* dialog) {
            QCOMPARE(TextOf(Controls(dialog).Preview()->DrawnRuns()), QString("abcd"));
        });
    }

    // Enter and Space press a focused colour button as they press any button: the colour
    // dialog opens over the gradient dialog, which stays open with the picked colour.
    void enterAndSpaceOnAColourButtonOpenTheColourDialog_data() {
        QTest::addColumn<bool>("end");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("start, Return") << false << Qt::Key_Return;
        QTest::newRow("start, Enter") << false << Qt::Key_Enter;
        QTest::newRow("start, Space") << false << Qt::Key_Space;
        QTest::newRow("end, Return") << true << Qt::Key_Return;
        QTest::newRow("end, Space") << true << Qt::Key_Space;
    }
    void enterAndSpaceOnAColourButtonOpenTheColourDialog() {
        QFETCH(bool, end);
        QFETCH(Qt::Key, key);
        TypeSelectedLine("abc", clRed);
        RunGradientDialog([end, key](TGradientDialog* dialog) {
            QToolButton* button =
                end ? Controls(dialog).EndColorButton() : Controls(dialog).StartColorButton();
            button->setFocus();
            QVERIFY(QTest::qWaitFor([button] { return button->hasFocus(); }));
            bool overTheGradientDialog = false;
            const ColourDialogAnswers answers(
                [&overTheGradientDialog, dialog](ColorDialogWindow* window) {
                    overTheGradientDialog = dialog->isVisible();
                    window->SetCurrentColor(QColor(0, 128, 255));
                    window->accept();
                });
            QTest::keyClick(button, key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QTRY_COMPARE(answers.Shown(), 1);
            QVERIFY(overTheGradientDialog);
            QVERIFY(dialog->isVisible());
            QCOMPARE(end ? dialog->EndColor() : dialog->StartColor(), RGB(0, 128, 255));
            QTRY_COMPARE(QApplication::focusWidget(), button);
        });
    }

    // Anywhere else Enter is OK and Escape Cancel.
    void enterElsewhereIsOkAndEscapeCancel_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Return in the steps box")
            << "StepsEdit" << Qt::Key_Return << int(QDialog::Accepted);
        QTest::newRow("Enter in the steps box")
            << "StepsEdit" << Qt::Key_Enter << int(QDialog::Accepted);
        QTest::newRow("Return in the start colour box")
            << "StartColorBox" << Qt::Key_Return << int(QDialog::Accepted);
        QTest::newRow("Return in the end colour box")
            << "EndColorBox" << Qt::Key_Return << int(QDialog::Accepted);
        QTest::newRow("Escape on a colour button")
            << "StartColorButton" << Qt::Key_Escape << int(QDialog::Rejected);
        QTest::newRow("Escape in the steps box")
            << "StepsEdit" << Qt::Key_Escape << int(QDialog::Rejected);
    }
    void enterElsewhereIsOkAndEscapeCancel() {
        QFETCH(QString, where);
        QFETCH(Qt::Key, key);
        QFETCH(int, result);
        TypeSelectedLine("abcdef", clRed);
        RunGradientDialog([&where, key, result](TGradientDialog* dialog) {
            dialog->SetEndColor(clBlue);  // two colours: the steps box is enabled
            auto* widget = dialog->findChild<QWidget*>(where);
            QVERIFY(widget);
            widget->setFocus();
            QVERIFY(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
            const ColourDialogAnswers answers([](ColorDialogWindow* window) { window->reject(); });
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), result);
            QCOMPARE(answers.Shown(), 0);
        });
    }

    // Alt and a label's letter move the focus to its field, from wherever it is.
    void mnemonicsMoveTheFocus_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::Key>("letter");
        QTest::addColumn<QString>("to");
        QTest::newRow("start colour") << "StepsEdit" << Qt::Key_S << "StartColorBox";
        QTest::newRow("end colour") << "StartColorBox" << Qt::Key_E << "EndColorBox";
        QTest::newRow("end colour from a button")
            << "StartColorButton" << Qt::Key_E << "EndColorBox";
        QTest::newRow("steps") << "EndColorBox" << Qt::Key_T << "StepsEdit";
    }
    void mnemonicsMoveTheFocus() {
        QFETCH(QString, from);
        QFETCH(Qt::Key, letter);
        QFETCH(QString, to);
        TypeSelectedLine("abcdef", clRed);
        RunGradientDialog([&](TGradientDialog* dialog) {
            dialog->SetEndColor(clBlue);
            auto* start = dialog->findChild<QWidget*>(from);
            auto* target = dialog->findChild<QWidget*>(to);
            QVERIFY(start && target);
            start->setFocus();
            QVERIFY(QTest::qWaitFor([start] { return start->hasFocus(); }));
            QTest::keyClick(start, letter, Qt::AltModifier);
            QTRY_COMPARE(QApplication::focusWidget(), target);
            QVERIFY(dialog->isVisible());
        });
    }

    void mnemonicsPressTheButtons_data() {
        QTest::addColumn<Qt::Key>("letter");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << Qt::Key_O << int(QDialog::Accepted);
        QTest::newRow("Cancel") << Qt::Key_C << int(QDialog::Rejected);
    }
    void mnemonicsPressTheButtons() {
        QFETCH(Qt::Key, letter);
        QFETCH(int, result);
        TypeSelectedLine("abcdef", clRed);
        RunGradientDialog([&](TGradientDialog* dialog) {
            QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
            QTRY_VERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), result);
        });
    }

    // Each label names its field and has a letter of its own, and so has each push button; the
    // tool buttons of the stops ("...", "+", "−"), which Tab reaches from their boxes, have none.
    // Middle stops' labels take letters too.
    void eachLabelAndButtonHasAMnemonicOfItsOwn_data() {
        QTest::addColumn<int>("addedStops");
        QTest::newRow("two stops") << 0;
        QTest::newRow("eight stops") << 6;
    }
    void eachLabelAndButtonHasAMnemonicOfItsOwn() {
        QFETCH(int, addedStops);
        TypeSelectedLine("abc", clRed);
        RunGradientDialog([addedStops](TGradientDialog* dialog) {
            for (int i = 0; i < addedStops; ++i) {
                Controls(dialog).StartAddButton()->click();
            }
            // The figures are no label of a field; the stops' tool buttons take no key.
            const Mnemonics mnemonics = MnemonicsOf(*dialog, [dialog](const QWidget& widget) {
                return &widget == Controls(dialog).FiguresLabel() ||
                       qobject_cast<const QToolButton*>(&widget);
            });
            QVERIFY2(mnemonics.labelsWithoutBuddy.isEmpty(),
                     qPrintable(mnemonics.labelsWithoutBuddy.join(' ')));
            // The labels of the preset, the stops and the steps; the buttons OK, Cancel, save
            // and delete.
            QCOMPARE(mnemonics.letters.size(), 1 + 2 + addedStops + 1 + 4);
            QVERIFY2(mnemonics.EachHasOneOfItsOwn(), qPrintable(mnemonics.letters.join(' ')));
        });
    }
};

QObject* NewGradientDialogTest() {
    return new GradientDialogTest;
}

#include "gradient_dialog_test.moc"
