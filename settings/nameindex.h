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

    // Makes room for `count` names at once, so that adding them never grows the table.
    void Reserve(std::size_t count) {
        if (Room(count) > slots_.size()) {
            Rehash(Room(count));
        }
    }

    // Adds the entry at `position` unless an added entry has its name; false then.
    bool Add(std::size_t position) {
        if (Room(count_ + 1) > slots_.size()) {
            Rehash(std::max<std::size_t>(16, 2 * slots_.size()));
        }
        const std::string_view name = list_[position].name;
        const std::uint32_t hash = HashOf(name);
        Slot& slot = slots_[Find(name, hash)];
        if (slot.position != kEmpty) {
            return false;
        }
        slot = {static_cast<std::uint32_t>(position), hash};
        ++count_;
        return true;
    }

    bool Contains(std::string_view name) const {
        return !slots_.empty() && slots_[Find(name, HashOf(name))].position != kEmpty;
    }

  private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    // A position and its name's hash, so that a search looks at another entry's name only when
    // the hashes agree, and growing the table looks at none.
    struct Slot {
        std::uint32_t position = kEmpty;
        std::uint32_t hash = 0;
    };

    static std::uint32_t HashOf(std::string_view name) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
    }

    // Slots for `count` names, at most seven tenths of them taken: a power of two.
    static std::size_t Room(std::size_t count) {
        std::size_t room = 16;
        while (room * 7 < count * 10) {
            room *= 2;
        }
        return room;
    }

    // The slot that holds the name, or the empty slot where it would go.
    std::size_t Find(std::string_view name, std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.position == kEmpty ||
                (slot.hash == hash && list_[slot.position].name == name)) {
                return at;
            }
        }
    }

    void Rehash(std::size_t room) {
        std::vector<Slot> old(room);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.position != kEmpty) {
                std::size_t at = slot.hash & mask;
                while (slots_[at].position != kEmpty) {
                    at = (at + 1) & mask;
                }
                slots_[at] = slot;
            }
        }
    }

    const std::vector<Entry>& list_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace settings
