// SPDX-License-Identifier: GPL-3.0-or-later
// Times a paste into the field as the field takes it in: from the clipboard handing over its data
// (Ctrl+V reaching the field) until the field holds what fits of it. Each shape is data another
// program could offer; the goal is 100 ms for any of them. A short line of plain text gives the
// figure to compare with.
//
// Runs on the offscreen platform; the clipboard there is the process's own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/field/richedit.h"

namespace {

QString Repeated(const QString& piece, qsizetype size) {
    return piece.repeated(std::max<qsizetype>(1, size / std::max<qsizetype>(1, piece.size())));
}

QString Nested(const QString& open, const QString& close, int depth, const QString& inner) {
    return open.repeated(depth) + inner + close.repeated(depth);
}

struct Shape {
    const char* name;
    std::function<std::unique_ptr<QMimeData>()> make;
    bool givesText = true;
};

std::unique_ptr<QMimeData> Html(const QString& html) {
    auto data = std::make_unique<QMimeData>();
    data->setHtml(html);
    return data;
}

std::unique_ptr<QMimeData> Plain(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

const QString kColoured = QStringLiteral("<span style=\"color:#ff0000\">가a</span>");

const Shape kShapes[] = {
    {"plain/line", [] { return Plain(QString(60, u'a')); }},
    {"plain/50MB", [] { return Plain(QString(50 * 1024 * 1024, u'a')); }},
    {"plain/50MB_hangul", [] { return Plain(QString(25 * 1024 * 1024, QChar(0xD55C))); }},
    {"html/line", [] { return Html(Repeated(kColoured, 1000)); }},
    {"html/div_20000", [] { return Html(Nested("<div>", "</div>", 20000, kColoured)); }},
    {"html/div_100000", [] { return Html(Nested("<div>", "</div>", 100000, kColoured)); }},
    {"html/ul_li_20000", [] { return Html(Nested("<ul><li>", "</li></ul>", 20000, kColoured)); }},
    {"html/50MB_no_text", [] { return Html(Nested("<div>", "</div>", 5 << 20, QString())); },
     false},
    {"html/50MB",
     [] { return Html(Repeated(QStringLiteral("<p>") + kColoured + "</p>", 50 << 20)); }},
    // The costliest HTML still read as HTML: as large and as deep as the limits allow.
    {"html/limit_br", [] { return Html(Repeated(QStringLiteral("a<br>"), 16 * 1024)); }},
    {"html/limit_p", [] { return Html(Repeated(QStringLiteral("<p>a</p>"), 16 * 1024)); }},
    {"html/limit_td",
     [] {
         return Html(Repeated(QStringLiteral("<table><tr><td>a</td></tr></table>"), 16 * 1024));
     }},
    {"html/limit_depth_tables",
     [] {
         const QString deep = Nested("<table><tr><td>", "</td></tr></table>", 21, kColoured);
         return Html(Repeated(deep, 16 * 1024));
     }},
    {"html/limit_depth_lists",
     [] {
         const QString deep = Nested("<ul><li>", "</li></ul>", 32, kColoured);
         return Html(Repeated(deep, 16 * 1024));
     }},
    {"html/limit_style_rules",
     [] {
         QString rules;
         for (int i = 0; rules.size() < 8 * 1024; ++i) {
             rules += QStringLiteral("p.c%1 span { color: #%2 }\n")
                          .arg(i)
                          .arg(i % 0xFFFFFF, 6, 16, QLatin1Char('0'));
         }
         const QString body = Repeated(QStringLiteral("<p class=\"c1\"><span>a</span></p>"),
                                       16 * 1024 - rules.size() - 40);
         return Html("<style>" + rules + "</style>" + body);
     }},
};

TRichEdit* target = nullptr;

void Paste(benchmark::State& state, const Shape& shape) {
    QGuiApplication::clipboard()->setMimeData(shape.make().release());
    for (auto _ : state) {
        target->paste();
        state.PauseTiming();
        if (shape.givesText == (target->GetTextLen() == 0)) {
            state.SkipWithError("the paste did not take what the data holds");
            break;
        }
        target->clear();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TRichEdit edit;
    edit.SetMaxLength(256);
    edit.SetWordWrap(false);
    edit.setFixedSize(336, 22);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit)) {
        return 1;
    }
    target = &edit;
    for (const Shape& shape : kShapes) {
        benchmark::RegisterBenchmark(shape.name, Paste, shape)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
