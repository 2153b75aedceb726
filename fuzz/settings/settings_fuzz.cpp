// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the settings file's reader any bytes and checks what it takes: only entries the store
// could hold, each name once in its list, and a file that the writer makes of them reads back
// the same and undamaged. The same bytes, taken as the markup of a kept line, must come back
// from their escaped text byte for byte.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "settings/entries.h"
#include "settings/settingsformat.h"
#include "settings/utf8.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "settings_fuzz: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

void Expect(bool holds, const char* what) {
    if (!holds) {
        Fail(what);
    }
}

template <class Entry>
void CheckNamesOnce(const std::vector<Entry>& entries) {
    std::set<std::string> names;
    for (const Entry& entry : entries) {
        Expect(names.insert(entry.name).second, "a name must be read once in each list");
    }
}

void CheckContent(const settings::SettingsContent& content) {
    for (const settings::Preset& preset : content.presets) {
        Expect(settings::PresetFault(preset) == settings::EntryFault::None,
               "a preset read must have no fault");
        Expect(settings::NormalizedPreset(preset) == preset, "a preset read must be normalised");
    }
    for (const settings::KeptLine& line : content.keptLines) {
        Expect(settings::KeptLineFault(line) == settings::EntryFault::None,
               "a kept line read must have no fault");
        Expect(settings::NormalizedKeptLine(line) == line, "a kept line read must be normalised");
    }
    CheckNamesOnce(content.presets);
    CheckNamesOnce(content.keptLines);
}

void CheckRoundTrip(const settings::SettingsContent& content) {
    const std::string text = settings::FormatSettings(content);
    Expect(settings::IsUtf8(text), "the file written must be UTF-8");
    const settings::ParsedSettings again = settings::ParseSettings(text);
    Expect(!again.Damaged(), "the file written must read without damage");
    Expect(again.content == content, "the file written must read back the same entries");
    Expect(settings::FormatSettings(again.content) == text, "writing again must give the same");
}

void CheckEscapes(std::string_view bytes) {
    const std::string text = settings::EscapedMarkup(bytes);
    Expect(settings::IsUtf8(text), "escaped markup must be UTF-8");
    Expect(std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '\n' || c == '\r' || c == '\t' || c == '\0'; }),
           "escaped markup must hold no line break, tab or NUL");
    Expect(text.empty() || (text.front() != ' ' && text.back() != ' '),
           "escaped markup must not begin or end with a blank");
    Expect(settings::UnescapedMarkup(text) == std::string(bytes),
           "escaped markup must give back its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const settings::ParsedSettings parsed = settings::ParseSettings(bytes);
    CheckContent(parsed.content);
    CheckRoundTrip(parsed.content);
    // Only an empty file, or one of nothing but a byte order mark, is whole without its end.
    Expect(bytes.empty() || bytes == "\xEF\xBB\xBF" || parsed.Damaged() ||
               bytes.find("[end]") != std::string_view::npos,
           "an undamaged file must have its end");
    if (size <= 4096) {
        CheckEscapes(bytes);
    }
    return 0;
}
