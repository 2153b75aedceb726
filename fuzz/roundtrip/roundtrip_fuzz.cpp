// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that chat markup reads back: for any line the encoder writes, DecodeChatMarkup finds
// runs whose tags are the markup byte for byte, and encoding those runs again gives the same
// markup, apart from neighbouring tags of equal colour part, which the second walk joins.
//
// Input: one byte of flags (bit 0: decimal comma; bit 1: the rest is markup to read as it
// stands), then pairs of bytes: a piece of text and a colour for it. The pieces are chosen so
// that texts often hold what tags are made of.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/codepage.h"
#include "markup/channelgrid.h"
#include "markup/chatdecoder.h"
#include "markup/chatmarkup.h"
#include "markup/color.h"
#include "markup/textforms.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "roundtrip_fuzz: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

void Expect(bool holds, const char* what) {
    if (!holds) {
        Fail(what);
    }
}

constexpr std::string_view kPieces[] = {
    "[charname:",
    ";",
    "]",
    " ",
    "0",
    "1",
    "0.5",
    "0,5",
    ".",
    ",",
    "a",
    "Z",
    "\xB0\xA1",  // a Hangul syllable
    "\xB0",      // a lone lead byte
    "\xB3\xC7",  // a trail byte that is also a lead byte
    "\r\n",
    ";1 0 0]",
    ";0 0 0][charname:",
    "][charname:",
    ";0.5 0 0.75]",
    ";0,5 1 0]",
    "[charname:x;1 1 1]",
    ";0.50 0 0]",
    "]]",
    ";;",
};
constexpr std::size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];

// Few colours, some with equal colour parts, some off the grid.
constexpr TColor kPalette[8] = {
    clBlack,  0x000001, clWindowText, clRed,
    clMaroon, 0x00007F, clSilver,     static_cast<TColor>(0x80C0FF7F),
};

struct Line {
    std::string text;
    std::vector<TColor> colors;  // one per byte
};

Line LineFrom(const std::uint8_t* data, std::size_t size) {
    Line line;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const std::string_view piece = kPieces[data[i] % kPieceCount];
        line.text += piece;
        line.colors.insert(line.colors.end(), piece.size(), kPalette[data[i + 1] % 8]);
    }
    return line;
}

std::string TagsOf(const std::vector<ChatRun>& runs, char separator) {
    std::string markup;
    for (const ChatRun& run : runs) {
        AppendChatTag(markup, run.text, run.color, separator);
    }
    return markup;
}

// The runs with neighbours of one colour joined, as a walk over their cells gives them.
std::vector<ChatRun> Joined(const std::vector<ChatRun>& runs) {
    std::vector<ChatRun> joined;
    for (const ChatRun& run : runs) {
        if (!joined.empty() && joined.back().color == run.color) {
            joined.back().text += run.text;
        } else {
            joined.push_back(run);
        }
    }
    return joined;
}

std::string EncodeRuns(const std::vector<ChatRun>& runs, char separator) {
    std::string text;
    std::vector<TColor> colors;
    for (const ChatRun& run : runs) {
        text += run.text;
        colors.insert(colors.end(), run.text.size(), run.color);
    }
    return EncodeChatMarkup(
        text, static_cast<int>(text.size()),
        [&colors](int position, int) { return colors[static_cast<std::size_t>(position - 1)]; },
        separator);
}

// The encoder's runs, found here by a walk of its cells.
std::vector<ChatRun> RunsOf(const Line& line) {
    std::vector<ChatRun> runs;
    TColor last = 0;
    for (std::size_t at = 0; at < line.text.size();) {
        const std::size_t length =
            codepage::IsDBCSLeadByte(line.text[at]) && at + 1 < line.text.size() ? 2 : 1;
        const TColor color = line.colors[at];
        if (runs.empty() || color != last) {
            runs.push_back({"", SnapToGrid(color)});
            last = color;
        }
        runs.back().text += line.text.substr(at, length);
        at += length;
    }
    return runs;
}

bool SameRuns(const std::vector<ChatRun>& a, const std::vector<ChatRun>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || a[i].color != b[i].color) {
            return false;
        }
    }
    return true;
}

void CheckReading(std::string_view markup, const std::vector<ChatRun>& runs, char separator) {
    Expect(TagsOf(runs, separator) == markup,
           "the tags of the runs read must be the markup byte for byte");
    for (const ChatRun& run : runs) {
        Expect(!run.text.empty(), "every run read holds text");
        Expect(SnapToGrid(run.color) == run.color, "every colour read lies on the grid");
    }
    Expect(EncodeRuns(runs, separator) == TagsOf(Joined(runs), separator),
           "encoding the runs read must give the markup, neighbours of one colour joined");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    if ((data[0] & 2) != 0) {
        // Whatever reads as markup reads back the same way once written as the encoder does.
        const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
        if (const auto runs = DecodeChatMarkup(input, separator)) {
            const std::string written = TagsOf(*runs, separator);
            const auto again = DecodeChatMarkup(written, separator);
            Expect(again.has_value(), "markup written from runs read must read");
            CheckReading(written, *again, separator);
        }
        return 0;
    }
    const Line line = LineFrom(data + 1, size - 1);
    if (line.text.empty()) {
        return 0;
    }
    const std::string markup = EncodeChatMarkup(
        line.text, static_cast<int>(line.text.size()),
        [&line](int position, int) { return line.colors[static_cast<std::size_t>(position - 1)]; },
        separator);
    const auto runs = DecodeChatMarkup(markup, separator);
    Expect(runs.has_value(), "every line the encoder writes must read as markup");
    CheckReading(markup, *runs, separator);
    if (line.text.find(';') == std::string::npos) {
        // Only a ";" in a text allows another reading.
        Expect(SameRuns(*runs, RunsOf(line)),
               "without ; in the text the runs read must be the encoder's, on the grid");
    }
    return 0;
}
