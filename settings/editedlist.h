// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the changes of one run of the program meet a list of named entries that another
// running copy may have saved meanwhile. Which lists there are is left to settingsstore, reading
// the file to settingsformat.

// The list as this run shows it, with a record of what this run changed in it since it was last
// read or saved. Merging with the list as the file now holds it, by name:
// - an entry this run added or changed wins for its name, where the file had that name, else
//   it follows the file's entries in this run's order;
// - an entry this run deleted is left out;
// - every other entry of the file stays as the file has it, and an entry the file no longer has
//   (another copy deleted it) stays deleted.
// So for a name both copies changed, the later save wins.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/nameindex.h"

namespace settings {

template <class Entry>
class EditedList {
  public:
    const std::vector<Entry>& Entries() const { return entries_; }

    const Entry* Find(std::string_view name) const {
        const auto found = Position(name);
        return found == entries_.end() ? nullptr : &*found;
    }

    // Adds the entry, or replaces the one of its name in its place.
    void Put(Entry entry) {
        changes_.insert_or_assign(entry.name, entry);
        if (const auto found = Position(entry.name); found != entries_.end()) {
            *found = std::move(entry);
        } else {
            entries_.push_back(std::move(entry));
        }
    }

    // False when the list has no entry of that name.
    bool Remove(std::string_view name) {
        const auto found = Position(name);
        if (found == entries_.end()) {
            return false;
        }
        changes_.insert_or_assign(std::string(name), std::nullopt);
        entries_.erase(found);
        return true;
    }

    bool HasChanges() const { return !changes_.empty(); }

    std::vector<Entry> MergedWith(const std::vector<Entry>& stored) const {
        std::vector<Entry> merged;
        for (const Entry& entry : stored) {
            const auto change = changes_.find(entry.name);
            if (change == changes_.end()) {
                merged.push_back(entry);
            } else if (change->second) {
                merged.push_back(*change->second);
            }
        }
        NameIndex<Entry> storedNames(stored);
        for (std::size_t i = 0; i < stored.size(); ++i) {
            storedNames.Add(i);
        }
        for (const Entry& entry : entries_) {
            if (changes_.contains(entry.name) && !storedNames.Contains(entry.name)) {
                merged.push_back(entry);
            }
        }
        return merged;
    }

    // The list as the file holds it now, with this run's changes on top, still to be saved.
    void Refresh(const std::vector<Entry>& stored) { entries_ = MergedWith(stored); }

    // The list as read or saved: nothing changed yet.
    void Reset(std::vector<Entry> entries) {
        entries_ = std::move(entries);
        changes_.clear();
    }

  private:
    auto Position(std::string_view name) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [name](const Entry& e) { return e.name == name; });
    }
    auto Position(std::string_view name) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [name](const Entry& e) { return e.name == name; });
    }

    std::vector<Entry> entries_;
    std::map<std::string, std::optional<Entry>, std::less<>> changes_;
};

}  // namespace settings
