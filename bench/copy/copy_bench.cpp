// SPDX-License-Identifier: GPL-3.0-or-later
// Times the copy command on a field holding its full 256 bytes, and the markup encoder alone on
// the same text and colours, so that the command's cost reads as a ratio to the encoder's.
//
// Runs on the offscreen platform; the clipboard there is the process's own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

#include "markup/chatmarkup.h"
#include "platform/application/application.h"
#include "tests/support/formcontrols.h"
#include "ui/Unit1.h"

namespace {

struct Shape {
    const char* name;
    QString text;
    // The colour of each cell, by its index.
    std::vector<TColor> cellColors;
};

Shape OneColour() {
    return {"one_colour", QString(256, QLatin1Char('a')), std::vector<TColor>(256, clRed)};
}

Shape EveryCellItsOwnColour() {
    std::vector<TColor> colors;
    for (int i = 0; i < 256; ++i) {
        colors.push_back(RGB(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7));
    }
    return {"every_cell", QString(256, QLatin1Char('x')), colors};
}

Shape HangulAlternating() {
    std::vector<TColor> colors;
    for (int i = 0; i < 128; ++i) {
        colors.push_back(i % 2 ? clBlue : clRed);
    }
    return {"hangul_alternating", QString(128, QChar(0xD55C)), colors};
}

// Fills the form's field with the shape's text and colours, as a user would leave it.
void Fill(TForm1& form, const Shape& shape) {
    TRichEdit* field = Controls(&form).RichEdit();
    field->clear();
    field->setFocus();
    for (const QChar c : shape.text) {
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    int position = 0;
    for (std::size_t cell = 0; cell < shape.cellColors.size(); ++cell) {
        const int length = shape.text[static_cast<qsizetype>(cell)].unicode() < 0x80 ? 1 : 2;
        field->SetSelStart(position);
        field->SetSelLength(length);
        field->SetSelAttributesColor(shape.cellColors[cell]);
        position += length;
    }
    if (field->GetTextLen() != 256) {
        std::abort();
    }
}

void CopyCommand(benchmark::State& state, Shape shape) {
    Fill(*Form1, shape);
    for (auto _ : state) {
        Form1->btnCopyClick(Controls(Form1).btnCopy());
        // The selection reaches the widget before the next event, as part of the command.
        QCoreApplication::sendPostedEvents(Controls(Form1).RichEdit(), QEvent::MetaCall);
    }
    state.SetLabel(shape.name);
}

void EncoderAlone(benchmark::State& state, Shape shape) {
    Fill(*Form1, shape);
    const std::string text = Controls(Form1).RichEdit()->LinesText();
    const int bound = Controls(Form1).RichEdit()->GetTextLen();
    // The colour of each byte position, so the query costs a look-up.
    std::vector<TColor> byPosition;
    for (std::size_t cell = 0; cell < shape.cellColors.size(); ++cell) {
        const int length = shape.text[static_cast<qsizetype>(cell)].unicode() < 0x80 ? 1 : 2;
        byPosition.insert(byPosition.end(), static_cast<std::size_t>(length),
                          shape.cellColors[cell]);
    }
    for (auto _ : state) {
        std::string markup = EncodeChatMarkup(text, bound, [&](int position, int) {
            return byPosition[static_cast<std::size_t>(position - 1)];
        });
        benchmark::DoNotOptimize(markup);
    }
    state.SetLabel(shape.name);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowActive(Form1)) {
        return 1;
    }

    for (const Shape& shape : {OneColour(), EveryCellItsOwnColour(), HangulAlternating()}) {
        benchmark::RegisterBenchmark((std::string("copy/") + shape.name).c_str(), CopyCommand,
                                     shape)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("encoder/") + shape.name).c_str(), EncoderAlone,
                                     shape)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete Form1;
    return 0;
}
