// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/deferredselection.h"

#include <gtest/gtest.h>

namespace {

using field::DeferredSelection;
using Range = DeferredSelection::Range;

// Set returns true only when nothing was pending, so the caller schedules one showing for a whole
// series. Later ranges replace earlier ones, but a request to scroll sticks even if the last call
// passes false.
TEST(DeferredSelection, OnlyTheFirstSelectionAsksToBeShownAndTheLastOneWins) {
    DeferredSelection selection;
    EXPECT_TRUE(selection.Set({2, 2}, false));
    EXPECT_FALSE(selection.Set({2, 4}, true));
    EXPECT_FALSE(selection.Set({4, 4}, false));
    ASSERT_TRUE(selection.Get());
    EXPECT_EQ(selection.Get()->range, (Range{4, 4}));
    EXPECT_TRUE(selection.Get()->scrollToCaret) << "a scroll asked for on the way is kept";
}

// Take hands over the pending selection and clears it, while Drop only clears it. The scroll
// request goes too, so the next Set starts afresh.
TEST(DeferredSelection, TakingOrDroppingLeavesNothingPending) {
    DeferredSelection selection;
    selection.Set({1, 3}, true);
    const auto taken = selection.Take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->range, (Range{1, 3}));
    EXPECT_FALSE(selection.Get());
    EXPECT_TRUE(selection.Set({0, 0}, false)) << "after showing, the next one asks again";
    EXPECT_FALSE(selection.Get()->scrollToCaret);
    selection.Drop();
    EXPECT_FALSE(selection.Get());
    EXPECT_FALSE(selection.Take());
}

TEST(DeferredSelection, FollowsEditsAsACursorWould) {
    struct Case {
        const char* what;
        Range before;
        int from, removed, added;
        Range after;
    };
    // The numbers are the edit's position, characters removed and characters added. In "removal
    // over the start", 3 to 5 vanish: the start at 4 falls back to 3 and the end moves from 6 to
    // 4. A backwards range keeps its order.
    const Case cases[] = {
        {"insertion before", {4, 6}, 1, 0, 3, {7, 9}},
        {"insertion at the start moves it along", {4, 6}, 4, 0, 2, {6, 8}},
        {"insertion after", {4, 6}, 7, 0, 2, {4, 6}},
        {"removal before", {4, 6}, 0, 2, 0, {2, 4}},
        {"removal of the whole selection", {4, 6}, 3, 4, 0, {3, 3}},
        {"removal over the start", {4, 6}, 3, 2, 0, {3, 4}},
        {"replacement inside", {4, 8}, 5, 2, 1, {4, 7}},
        {"backwards selection", {6, 4}, 0, 1, 0, {5, 3}},
    };
    for (const Case& c : cases) {
        DeferredSelection selection;
        selection.Set(c.before, false);
        selection.FollowEdit(c.from, c.removed, c.added);
        EXPECT_EQ(selection.Get()->range, c.after) << c.what;
    }
}

// An edit must not create a selection where none was pending.
TEST(DeferredSelection, EditsWithNothingPendingChangeNothing) {
    DeferredSelection selection;
    selection.FollowEdit(0, 0, 5);
    EXPECT_FALSE(selection.Get());
}

}  // namespace
