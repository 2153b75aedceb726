// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <functional>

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

}  // namespace

// The gradient dialog as its user meets it: the preview of the whole selection.
class GradientDialogTest : public QObject {
    Q_OBJECT

    TRichEdit* Field() { return Form1->RichEdit; }

    // Opens the gradient dialog over the field's line; `act` sees it. The dialog is closed
    // afterwards when `act` left it open (a failed check returns early).
    void RunGradient(const std::function<void(TGradientDialog*)>& act) {
        bool shown = false;
        WhenModalShows<TGradientDialog>([&shown, act](TGradientDialog* dialog) {
            shown = true;
            act(dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        Form1->N5->Click();
        QVERIFY(shown);
    }

    // A red line of the text, all of it selected for the gradient.
    void RedLine(const QString& text) {
        TypeText(Field(), text);
        Field()->SetSelStart(0);
        Field()->SetSelLength(Field()->GetTextLen());
        Field()->SetSelAttributesColor(clRed);
    }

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
        RedLine(line);
        RunGradient([&line](TGradientDialog* dialog) {
            dialog->SetEndColor(clBlue);
            TGradientPreview* preview = dialog->Preview;
            const QString drawn = TextOf(preview->DrawnRuns());
            QCOMPARE(drawn, line);
            QVERIFY(preview->font() == Form1->RichEdit->font());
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
        Form1->N6->Click();
        Field()->SetSelStart(0);
        Field()->SetSelLength(6);
        RunGradient([](TGradientDialog* dialog) {
            QCOMPARE(TextOf(dialog->Preview->DrawnRuns()), QString("abcd"));
        });
    }
};

QObject* NewGradientDialogTest() {
    return new GradientDialogTest;
}

#include "gradient_dialog_test.moc"
