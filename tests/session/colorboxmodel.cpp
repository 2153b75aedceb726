// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/session/colorboxmodel.h"

#include <Qt>

#include <algorithm>
#include <cctype>

namespace model {
namespace {

// Keeps a colour list box as plain data and plays on it what typed characters, keys, clicks and a
// picked colour do. Type, Move and Choose set selected and answer with an Outcome, while Pick sets
// it without one and may lengthen the list. Only Type carries state from one call to the next: the
// prefix typed so far and the time of the last character. selected is an index into entries, so it
// must stay within the list for Selected() to work.
bool IsLeadByte(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b >= 0x81 && b <= 0xFE;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

// Red sits in the lowest byte, so Maroon is 0x000080 and Navy 0x800000. The order matters to
// FindPrefix, which takes the first match: "g" finds Green, not Gray.
ColorBoxModel::ColorBoxModel()
    : entries{
          {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
          {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
          {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
          {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF}} {}

std::optional<int> ColorBoxModel::IndexOf(TColor color) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].color == color) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> ColorBoxModel::FindPrefix(const std::string& search) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& label = entries[i].label;
        // A shorter label cannot match, and skipping it keeps label[k] in range. An empty search
        // matches the first entry.
        if (label.size() < search.size()) {
            continue;
        }
        bool matches = true;
        for (std::size_t k = 0; k < search.size() && matches; ++k) {
            matches = Lower(label[k]) == Lower(search[k]);
        }
        if (matches) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

ColorBoxModel::Outcome ColorBoxModel::Type(const std::optional<std::string>& bytes,
                                           std::int64_t now) {
    // A pause of half a second or more between two typed characters starts the prefix afresh.
    if (lastTyped && now - *lastTyped >= 500) {
        prefix.clear();
    }
    // Set before the bytes are looked at, so Tab, Escape and characters outside the code page also
    // restart the pause.
    lastTyped = now;
    if (!bytes) {
        return {};
    }
    if (*bytes == "\b") {
        // The walk starts at the front because a second byte can itself lie in the lead byte
        // range. For "a" and C7 D1, lastStart ends at 1 and both bytes go. An empty prefix stays
        // empty.
        std::size_t lastStart = 0;
        for (std::size_t i = 0; i < prefix.size();) {
            lastStart = i;
            i += IsLeadByte(prefix[i]) && i + 1 < prefix.size() ? 2 : 1;
        }
        prefix.erase(lastStart);
        return {true, true};
    }
    if (*bytes == "\t" || *bytes == "\x1b") {
        return {};
    }
    // The longer prefix is kept only when an entry matches. After "bl" on Black, "u" moves to
    // Blue, while "x" leaves prefix and selection alone.
    const std::string search = prefix + *bytes;
    const std::optional<int> found = FindPrefix(search);
    if (!found) {
        return {};
    }
    const bool differs = *found != selected;
    selected = *found;
    prefix = search;
    return {true, differs};
}

ColorBoxModel::Outcome ColorBoxModel::Move(int key, int from, int pageSize) {
    const int last = static_cast<int>(entries.size()) - 1;
    int target = from;
    switch (key) {
        case Qt::Key_Up:
            target = from - 1;
            break;
        case Qt::Key_Down:
            target = from + 1;
            break;
        case Qt::Key_PageUp:
            target = from - pageSize;
            break;
        case Qt::Key_PageDown:
            target = from + pageSize;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = last;
            break;
        default:
            return {};
    }
    // Steps past either end stop there: with 16 entries, 14 plus a page of 4 gives 18 and becomes
    // 15.
    target = std::clamp(target, 0, last);
    // Compared with the selected entry, not with `from`, which may be another one.
    const bool differs = target != selected;
    selected = target;
    return {true, differs};
}

// Reports a change even for the entry already selected. The index is not clamped, so it must be
// valid.
ColorBoxModel::Outcome ColorBoxModel::Choose(int index) {
    selected = index;
    return {true, true};
}

void ColorBoxModel::Pick(TColor color) {
    if (const std::optional<int> index = IndexOf(color)) {
        selected = *index;
        return;
    }
    entries.push_back({LabelOf(color), color});
    selected = static_cast<int>(entries.size()) - 1;
}

// Reads the bytes from the lowest up: 0x030201 gives "1,2,3".
std::string LabelOf(TColor color) {
    return std::to_string(color & 0xFF) + "," + std::to_string((color >> 8) & 0xFF) + "," +
           std::to_string((color >> 16) & 0xFF);
}

}  // namespace model
