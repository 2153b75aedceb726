// SPDX-License-Identifier: GPL-3.0-or-later
// EncodeChatMarkup over a full field and over 1 MiB of text in three shapes, each next to a
// memcpy of as many bytes as the shape's markup holds. Both report the markup's size as bytes
// processed, so each encoder figure reads as a ratio to its memcpy.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "markup/chatmarkup.h"
#include "markup/color.h"

namespace {

constexpr std::size_t kFieldBytes = 256;
constexpr std::size_t kMiB = std::size_t{1} << 20;

// Neighbours in this list always differ, and their channel texts take every form.
constexpr std::array<TColor, 17> kPalette{
    clBlack, clMaroon, clGreen,  clOlive, clNavy,    clPurple, clTeal,  clGray,       clSilver,
    clRed,   clLime,   clYellow, clBlue,  clFuchsia, clAqua,   clWhite, clWindowText,
};

// A field's lines text: the body, then the CR LF that lies beyond the bound.
struct ColoredText {
    std::string text;
    int bound = 0;
    std::vector<TColor> colors;  // one per byte position of the text

    std::string Encode() const {
        const TColor* colorAt = colors.data();
        return EncodeChatMarkup(text, bound,
                                [colorAt](int position, int) { return colorAt[position - 1]; });
    }
};

ColoredText Finish(std::string body, std::vector<TColor> colors) {
    ColoredText colored;
    colored.bound = static_cast<int>(body.size());
    colored.text = std::move(body) + "\r\n";
    colors.resize(colored.text.size(), colors.empty() ? clBlack : colors.back());
    colored.colors = std::move(colors);
    return colored;
}

std::string Letters(std::size_t bytes) {
    std::string body(bytes, ' ');
    for (std::size_t i = 0; i < bytes; ++i) {
        body[i] = static_cast<char>('a' + i % 26);
    }
    return body;
}

ColoredText OneColour(std::size_t bytes) {
    return Finish(Letters(bytes), std::vector<TColor>(bytes, clWhite));
}

ColoredText ColourPerCell(std::size_t bytes) {
    std::vector<TColor> colors(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        colors[i] = kPalette[i % kPalette.size()];
    }
    return Finish(Letters(bytes), std::move(colors));
}

// Two-byte Hangul syllables of code page 949 (B0 A1, B0 A2, ...), eight cells to a colour.
ColoredText HangulRuns(std::size_t bytes) {
    constexpr std::size_t kCellsPerRun = 8;
    std::string body(bytes, ' ');
    std::vector<TColor> colors(bytes);
    for (std::size_t cell = 0; cell < bytes / 2; ++cell) {
        body[2 * cell] = static_cast<char>(0xB0 + cell / 94 % 25);
        body[2 * cell + 1] = static_cast<char>(0xA1 + cell % 94);
        const TColor color = kPalette[cell / kCellsPerRun % kPalette.size()];
        colors[2 * cell] = color;
        colors[2 * cell + 1] = color;
    }
    return Finish(std::move(body), std::move(colors));
}

void Encode(benchmark::State& state, const ColoredText& colored) {
    std::size_t markupBytes = 0;
    for (auto _ : state) {
        std::string markup = colored.Encode();
        markupBytes = markup.size();
        benchmark::DoNotOptimize(markup.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markupBytes));
}

void Memcpy(benchmark::State& state, std::size_t bytes) {
    const std::string source(bytes, 'm');
    std::string target(bytes, ' ');
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.data());
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

struct Shape {
    const char* name;
    ColoredText (*make)(std::size_t bytes);
};

constexpr Shape kShapes[] = {
    {"one_colour", OneColour},
    {"colour_per_cell", ColourPerCell},
    {"hangul_runs_of_8", HangulRuns},
};

// Names read "<encode|memcpy>/<shape>/<bytes of text>", which ratios.py pairs up.
void RegisterAll() {
    static std::deque<ColoredText> texts;  // the benchmarks refer to them until the run ends
    for (const Shape& shape : kShapes) {
        for (const std::size_t bytes : {kFieldBytes, kMiB}) {
            const ColoredText* colored = &texts.emplace_back(shape.make(bytes));
            const std::string suffix = std::string("/") + shape.name + "/" + std::to_string(bytes);
            benchmark::RegisterBenchmark(
                ("encode" + suffix).c_str(),
                [colored](benchmark::State& state) { Encode(state, *colored); });
            benchmark::RegisterBenchmark(
                ("memcpy" + suffix).c_str(),
                [markupBytes = colored->Encode().size()](benchmark::State& state) {
                    Memcpy(state, markupBytes);
                });
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
