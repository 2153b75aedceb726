// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/editedlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Exercises a list of named entries that remembers which names this run put or removed, so that
// those changes can be merged into a list another copy stored meanwhile. The tests load a starting
// list with Reset, edit it with Put and Remove, and compare what the list shows or what MergedWith
// makes of a stored list. Small cases stand in a table. A randomized test then checks the merge
// against MergedByTheRules, which works from a record of changes kept beside the list. Entries
// compare by name and value, so wrong order and wrong contents both fail.
struct Entry {
    std::string name;
    int value = 0;
    bool operator==(const Entry&) const = default;
};

using List = settings::EditedList<Entry>;

TEST(EditedList, PutReplacesInPlaceAndRemoveForgets) {
    List list;
    list.Reset({{"a", 1}, {"b", 2}});
    EXPECT_FALSE(list.HasChanges());
    list.Put({"a", 10});
    list.Put({"c", 3});
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{"a", 10}, {"b", 2}, {"c", 3}}));
    // Only a removal that finds its name returns true: b is gone the second time and z was never
    // there. The randomized test below relies on this result.
    EXPECT_TRUE(list.Remove("b"));
    EXPECT_FALSE(list.Remove("b"));
    EXPECT_FALSE(list.Remove("z"));
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{"a", 10}, {"c", 3}}));
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(list.Find("c"), nullptr);
    EXPECT_EQ(list.Find("c")->value, 3);
    EXPECT_EQ(list.Find("b"), nullptr);
    EXPECT_TRUE(list.HasChanges());
}

TEST(EditedList, MergesThisRunsChangesIntoTheStoredListByName) {
    // This run read {a, b, c}; the file now holds what another copy saved since.
    const std::vector<Entry> read{{"a", 1}, {"b", 2}, {"c", 3}};
    // The merged order is that of the stored list: a name still in the file keeps its place, and a
    // put name missing there goes to the end. With b deleted elsewhere and put here as 21, the
    // result is a, c, b, although this run read b second.
    const struct {
        const char* what;
        std::vector<Entry> stored;
        std::vector<Entry> put;
        std::vector<std::string> removed;
        std::vector<Entry> merged;
    } cases[] = {
        {"nothing changed anywhere", read, {}, {}, read},
        {"both add",
         {{"a", 1}, {"b", 2}, {"c", 3}, {"x", 9}},
         {{"y", 8}},
         {},
         {{"a", 1}, {"b", 2}, {"c", 3}, {"x", 9}, {"y", 8}}},
        {"both add one name: this run's wins",
         {{"a", 1}, {"b", 2}, {"c", 3}, {"x", 9}},
         {{"x", 7}},
         {},
         {{"a", 1}, {"b", 2}, {"c", 3}, {"x", 7}}},
        {"the other changed, this run deleted",
         {{"a", 1}, {"b", 20}, {"c", 3}},
         {},
         {"b"},
         {{"a", 1}, {"c", 3}}},
        {"the other deleted, this run changed",
         {{"a", 1}, {"c", 3}},
         {{"b", 21}},
         {},
         {{"a", 1}, {"c", 3}, {"b", 21}}},
        {"the other deleted, this run changed another",
         {{"a", 1}, {"c", 3}},
         {{"c", 30}},
         {},
         {{"a", 1}, {"c", 30}}},
        {"the other changed one, this run another",
         {{"a", 11}, {"b", 2}, {"c", 3}},
         {{"c", 33}},
         {},
         {{"a", 11}, {"b", 2}, {"c", 33}}},
        {"both deleted", {{"a", 1}, {"c", 3}}, {}, {"b"}, {{"a", 1}, {"c", 3}}},
        {"the file is gone", {}, {{"a", 5}}, {}, {{"a", 5}}},
        {"the file is gone, this run deleted", {}, {}, {"a"}, {}},
        {"the other reordered",
         {{"c", 3}, {"a", 1}, {"b", 2}},
         {{"a", 4}},
         {},
         {{"c", 3}, {"a", 4}, {"b", 2}}},
    };
    for (const auto& c : cases) {
        List list;
        list.Reset(read);
        for (const Entry& entry : c.put) {
            list.Put(entry);
        }
        for (const std::string& name : c.removed) {
            list.Remove(name);
        }
        EXPECT_EQ(list.MergedWith(c.stored), c.merged) << c.what;
    }
}

TEST(EditedList, TheLastChangeOfANameCounts) {
    List list;
    list.Reset({{"a", 1}});
    list.Put({"a", 2});
    // The removal replaces the earlier put as the change of this name, so the stored a is dropped
    // instead of becoming 2.
    list.Remove("a");
    EXPECT_EQ(list.MergedWith({{"a", 1}}), std::vector<Entry>{});
    list.Put({"a", 3});
    EXPECT_EQ(list.MergedWith({{"a", 1}}), (std::vector<Entry>{{"a", 3}}));
    // Reset also forgets the changes. The list shows a as 3, but as that is no longer a change of
    // this run, the stored 9 passes through the merge.
    list.Reset({{"a", 3}});
    EXPECT_FALSE(list.HasChanges());
    EXPECT_EQ(list.MergedWith({{"a", 9}}), (std::vector<Entry>{{"a", 9}}));
}

// The merge as its rules say it, one name at a time: for large lists and many changes it must
// give the same as the table above gives for small ones.
std::vector<Entry> MergedByTheRules(const std::vector<Entry>& stored,
                                    const std::vector<Entry>& shown,
                                    const std::map<std::string, std::optional<Entry>>& changes) {
    std::vector<Entry> merged;
    for (const Entry& entry : stored) {
        // Three outcomes: no change keeps the stored entry, a change with an entry replaces it in
        // place, and a change holding nullopt is a deletion and adds nothing.
        const auto change = changes.find(entry.name);
        if (change == changes.end()) {
            merged.push_back(entry);
        } else if (change->second) {
            merged.push_back(*change->second);
        }
    }
    // Put names the file lacks follow in the order this run shows them. A removed name is not
    // among the shown ones, so it cannot come back here.
    for (const Entry& entry : shown) {
        const bool inFile = std::any_of(stored.begin(), stored.end(),
                                        [&entry](const Entry& e) { return e.name == entry.name; });
        if (changes.contains(entry.name) && !inFile) {
            merged.push_back(entry);
        }
    }
    return merged;
}

TEST(EditedList, MergesManyChangesIntoALargeListByItsRules) {
    // The fixed seed gives the same lists in each run, so a failing round can be repeated.
    std::mt19937 random(28);
    const auto name = [&random] { return std::to_string(random() % 3000); };
    for (int round = 0; round < 20; ++round) {
        std::vector<Entry> read;
        std::vector<Entry> stored;
        for (int i = 0; i < 1000; ++i) {
            // Values tell where an entry came from: read ones count up, stored ones count down
            // from zero, and put ones start at 10000.
            read.push_back({name(), i});
            stored.push_back({name(), -i});
        }
        // Names are unique in each list, as the reader gives them.
        const auto unique = [](std::vector<Entry>& entries) {
            std::set<std::string> seen;
            // The insertion fails for a name already seen, so the first entry of a name stays and
            // later ones go.
            std::erase_if(entries, [&seen](const Entry& e) { return !seen.insert(e.name).second; });
        };
        unique(read);
        unique(stored);
        List list;
        list.Reset(read);
        std::map<std::string, std::optional<Entry>> changes;
        for (int i = 0; i < 300; ++i) {
            const Entry entry{name(), 10000 + i};
            if (random() % 3 == 0) {
                // Removing a name the list does not show is no change and leaves the record alone:
                // a stored entry of that name must survive the merge.
                if (list.Remove(entry.name)) {
                    changes[entry.name] = std::nullopt;
                }
            } else {
                list.Put(entry);
                changes[entry.name] = entry;
            }
        }
        EXPECT_EQ(list.MergedWith(stored), MergedByTheRules(stored, list.Entries(), changes))
            << round;
    }
}

}  // namespace
