// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how a list of named entries is searched by name in constant time: a table of positions
// in the list, hashed by the entry's name. The reader of the file uses it to keep the first
// entry of each name, the merge to find which names the file holds; the list itself is theirs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace settings {

// The names of the entries of `list` that were added, by position. The list may grow (the
// table holds positions, never addresses), but an entry added must keep its place and name.
template <class Entry>
class NameIndex {
  public:
    explicit NameIndex(const std::vector<Entry>& list) : list_(list) {}

    // Adds the entry at `position` unless an added entry has its name; false then.
    bool Add(std::size_t position) {
        if (2 * (count_ + 1) > slots_.size()) {
            Grow();
        }
        const std::string_view name = list_[position].name;
        std::size_t slot = Find(name);
        if (slots_[slot] != kEmpty) {
            return false;
        }
        slots_[slot] = static_cast<std::uint32_t>(position);
        ++count_;
        return true;
    }

    bool Contains(std::string_view name) const {
        return !slots_.empty() && slots_[Find(name)] != kEmpty;
    }

  private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    // The slot that holds the name, or the empty slot where it would go.
    std::size_t Find(std::string_view name) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>{}(name)&mask;;
             slot = (slot + 1) & mask) {
            if (slots_[slot] == kEmpty || list_[slots_[slot]].name == name) {
                return slot;
            }
        }
    }

    void Grow() {
        std::vector<std::uint32_t> old(std::max<std::size_t>(16, 2 * slots_.size()), kEmpty);
        old.swap(slots_);
        for (const std::uint32_t position : old) {
            if (position != kEmpty) {
                slots_[Find(list_[position].name)] = position;
            }
        }
    }

    const std::vector<Entry>& list_;
    std::vector<std::uint32_t> slots_;  // a power of two of them, at most half taken
    std::size_t count_ = 0;
};

}  // namespace settings
