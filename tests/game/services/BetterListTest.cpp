/*
 * Pins down the growable list's observable rules: capacity steps, handling of indexes outside the
 * range, clearing of freed slots, storage shared with arrays, stable sorting and enumeration while
 * growing. Tests look at the raw buffer as well as the elements, because spare slots and a null
 * buffer are part of the contract. The last test covers the dictionary wrapper that is saved as
 * two parallel lists.
 */
#include "game/services/BetterList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/Serialization.h"

namespace {

using game::BetterList;

// Copies the live elements only. The buffer usually has spare slots past size, so comparing it
// whole would not do.
std::vector<int> Items(const BetterList<int>& list) {
    std::vector<int> out;
    for (int i = 0; i < list.size; ++i)
        out.push_back(list[i]);
    return out;
}

BetterList<int> Of(std::initializer_list<int> values) {
    BetterList<int> list;
    for (int v : values)
        list.Add(v);
    return list;
}

TEST(BetterList, GrowsTo32ThenDoubles) {
    BetterList<int> list;
    EXPECT_EQ(list.buffer, nullptr);
    // Counts are running totals, not amounts to add: the 33rd element finds 32 slots full and
    // doubles them to 64, and the 65th doubles again to 128.
    const std::pair<int, int> steps[] = {{1, 32}, {32, 32}, {33, 64}, {65, 128}};
    int added = 0;
    for (auto [count, capacity] : steps) {
        while (added < count)
            list.Add(added++);
        EXPECT_EQ(list.Capacity(), capacity) << "after " << count;
    }
}

TEST(BetterList, InsertOutsideRangeAppends) {
    struct Case {
        int index;
        std::vector<int> want;
    };
    // With three elements, index 3 equals size and counts as outside the range, with the same
    // outcome as 5 or -1.
    const Case cases[] = {{5, {1, 2, 3, 9}},
                          {-1, {1, 2, 3, 9}},
                          {3, {1, 2, 3, 9}},
                          {0, {9, 1, 2, 3}},
                          {1, {1, 9, 2, 3}}};
    for (const auto& c : cases) {
        auto list = Of({1, 2, 3});
        list.Insert(c.index, 9);
        EXPECT_EQ(Items(list), c.want) << "index " << c.index;
    }
}

TEST(BetterList, RemoveTakesFirstMatchAndClearsFreedSlot) {
    auto list = Of({4, 7, 4, 5});
    EXPECT_TRUE(list.Remove(4));
    EXPECT_EQ(Items(list), (std::vector<int>{7, 4, 5}));
    // Removing the first 4 shifts three elements down and leaves slot 3 free. It is reset to the
    // default value, so no stale copy lingers past size.
    EXPECT_EQ(list.buffer[3], 0);
    EXPECT_FALSE(list.Remove(42));
    // An index equal to size is out of range and is ignored without an error.
    list.RemoveAt(list.size);
    EXPECT_EQ(list.size, 3);
    BetterList<int> empty;
    EXPECT_FALSE(empty.Remove(1));
    EXPECT_EQ(empty.IndexOf(1), -1);
}

TEST(BetterList, PopClearReleaseTrim) {
    BetterList<std::string> strings;
    // Popping an empty list yields a default value, and size stays at 0 instead of going negative.
    EXPECT_EQ(strings.Pop(), "");
    EXPECT_EQ(strings.size, 0);

    auto list = Of({1, 2, 3, 4, 5});
    EXPECT_EQ(list.Pop(), 5);
    EXPECT_EQ(list.buffer[4], 0);
    list.Clear();
    // Clear keeps the storage for reuse, while Release below gives it up and returns the list to
    // its unallocated state.
    EXPECT_EQ(list.Capacity(), 32);
    list.Add(8);
    EXPECT_EQ(list[0], 8);
    list.Release();
    EXPECT_EQ(list.buffer, nullptr);
    EXPECT_EQ(list.size, 0);
}

TEST(BetterList, ToArraySharesTrimmedStorage) {
    auto list = Of({1, 2, 3, 4, 5});
    auto array = list.ToArray();
    EXPECT_EQ(array.size(), 5u);
    // ToArray first trims the 32 slots to the 5 in use, then hands out that same storage. A write
    // through either one shows in the other.
    EXPECT_EQ(list.Capacity(), 5);
    array[0] = 10;
    EXPECT_EQ(list[0], 10);
    BetterList<int> empty;
    empty.Add(1);
    empty.Clear();
    EXPECT_TRUE(empty.ToArray().empty());
    // Trimming a list with no elements drops the buffer altogether instead of keeping one of
    // length 0.
    EXPECT_EQ(empty.buffer, nullptr);
}

TEST(BetterList, AddRangeRaisesCapacityToExactSum) {
    auto list = Of({1, 2});
    // Trimming brings capacity down to 2, so adding three elements must grow it. AddRange goes to
    // 2 + 3 = 5 rather than doubling.
    list.Trim();
    auto more = Of({3, 4, 5});
    list.AddRange(more);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list.Capacity(), 5);
    list.AddRange(BetterList<int>{});
    EXPECT_EQ(list.size, 5);
}

TEST(BetterList, SortIsStable) {
    auto list = Of({3, 1, 2});
    list.Sort([](int a, int b) { return a - b; });
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));

    struct Rec {
        int key = 0;
        char tag = 0;
        bool operator==(const Rec&) const = default;
    };
    BetterList<Rec> recs;
    // Equal keys must keep their order of arrival: key 0 gives e, key 1 gives b then d, key 2
    // gives a then c, hence "ebdac".
    for (Rec r : {Rec{2, 'a'}, Rec{1, 'b'}, Rec{2, 'c'}, Rec{1, 'd'}, Rec{0, 'e'}})
        recs.Add(r);
    recs.Sort([](const Rec& a, const Rec& b) { return a.key - b.key; });
    std::string order;
    for (int i = 0; i < recs.size; ++i)
        order += recs[i].tag;
    EXPECT_EQ(order, "ebdac");
}

TEST(BetterList, EnumerationSeesElementsAddedDuringWalk) {
    auto list = Of({1, 2});
    std::vector<int> seen;
    for (int v : list) {
        seen.push_back(v);
        // The walk compares its position with the current size at each step, so the 3 added here
        // is still visited. The list holds 32 slots, so this Add does not move the buffer.
        if (v == 1) list.Add(3);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    BetterList<int> empty;
    for (int v : empty)
        ADD_FAILURE() << v;
}

TEST(Serialization, RoundTripsAndIgnoresSurplus) {
    game::Serialization<std::string, int> s({{"a", 1}, {"b", 2}});
    s.OnBeforeSerialize();
    ASSERT_EQ(s.keys.size(), 2u);
    // Keys and values are matched by index. The order of the keys is left open, so each pair is
    // looked up in the dictionary.
    for (size_t i = 0; i < s.keys.size(); ++i)
        EXPECT_EQ(s._Dict().at(s.keys[i]), s.values[i]);

    // Pairs are formed up to the shorter list: x gets 7, y gets 8, and z has no value and is
    // dropped.
    s.keys = {"x", "y", "z"};
    s.values = {7, 8};
    s.OnAfterDeserialize();
    EXPECT_EQ(s._Dict().size(), 2u);
    EXPECT_EQ(s._Dict().at("y"), 8);

    // A repeated key is refused rather than letting the later value win.
    s.keys = {"x", "x"};
    EXPECT_THROW(s.OnAfterDeserialize(), std::invalid_argument);
}

}  // namespace
