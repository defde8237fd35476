#include "game/config/CsvRecordMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using CsvHelper::CsvRecordMap;
using testing::ElementsAre;

namespace {

std::vector<std::string> Values(const CsvRecordMap<int, std::string>& map) {
    std::vector<std::string> out;
    for (const auto& [key, value] : map)
        out.push_back(value);
    return out;
}

}  // namespace

TEST(CsvRecordMap, FirstRecordOfAKeyWins) {
    CsvRecordMap<int, std::string> map;
    EXPECT_NE(map.TryAdd(7, "a"), nullptr);
    EXPECT_EQ(map.TryAdd(7, "b"), nullptr);
    EXPECT_NE(map.TryAdd(-1, "c"), nullptr);
    EXPECT_EQ(*map.Find(7), "a");
    EXPECT_EQ(map.Find(8), nullptr);
    EXPECT_THAT(Values(map), ElementsAre("a", "c"));
}

// Append and Index keep TryAdd's rule: row order, first record wins, duplicates reported
// in order with their positions, lookups right after.
TEST(CsvRecordMap, IndexDropsLaterDuplicates) {
    CsvRecordMap<int, std::string> map;
    map.TryAdd(5, "early");
    map.Reserve(1000);
    std::vector<int> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back(i % 100 == 99 ? 5 : 10000 + i);  // every 100th repeats an earlier key
    keys[3] = keys[2];
    keys[4] = keys[2];
    for (size_t i = 0; i < keys.size(); ++i)
        map.Append(keys[i]) = "row" + std::to_string(i);
    std::vector<size_t> duplicates;
    map.Index([&](size_t n, const std::string& value) {
        duplicates.push_back(n);
        EXPECT_EQ(value, "row" + std::to_string(n));
    });
    EXPECT_THAT(duplicates, ElementsAre(3, 4, 99, 199, 299, 399, 499, 599, 699, 799, 899, 999));
    EXPECT_EQ(map.Count(), 1u + 1000u - duplicates.size());
    EXPECT_EQ(*map.Find(5), "early");
    EXPECT_EQ(*map.Find(10002), "row2");
    EXPECT_EQ(map.Find(10003), nullptr);
    EXPECT_EQ(*map.Find(10998), "row998");
    const auto values = Values(map);
    EXPECT_EQ(values[1], "row0");
    EXPECT_EQ(values[3], "row2");
    EXPECT_EQ(values[4], "row5");
    EXPECT_EQ(values.back(), "row998");

    // The map goes on taking records both ways.
    EXPECT_EQ(map.TryAdd(10998, "again"), nullptr);
    EXPECT_NE(map.TryAdd(1, "late"), nullptr);
    map.Append(2) = "appended";
    map.Append(1) = "dropped";
    duplicates.clear();
    map.Index([&](size_t n, const std::string&) { duplicates.push_back(n); });
    EXPECT_THAT(duplicates, ElementsAre(1));
    EXPECT_EQ(*map.Find(2), "appended");
    EXPECT_EQ(*map.Find(1), "late");
}

// Keys that fill a range or a rectangle get a direct index (none at all when they come in
// its order, each once), others a hash table; all must find every key, miss every other,
// and keep the first record of a key. The cell keys are those of the map table:
// x × 2^32 + y with y sign-extended. Each set is indexed with and without later repeats.
TEST(CsvRecordMap, DenseAndSparseKeysIndexAlike) {
    auto cell = [](int64_t x, int64_t y) { return x * (int64_t{1} << 32) + y; };
    std::vector<std::vector<int64_t>> cases;
    std::vector<int64_t> grid;  // a 40 × 25 map around the origin, as the game's
    for (int i = 0; i < 1000; ++i)
        grid.push_back(cell(i % 40 - 20, i / 40 - 12));
    cases.push_back(grid);
    std::vector<int64_t> columns;  // the same map written column by column
    for (int i = 0; i < 1000; ++i)
        columns.push_back(cell(i / 25 - 20, i % 25 - 12));
    cases.push_back(columns);
    std::vector<int64_t> swapped = grid;  // in order but for two cells
    std::swap(swapped[3], swapped[700]);
    cases.push_back(swapped);
    std::vector<int64_t> ids;  // grid event ids
    for (int i = 0; i < 500; ++i)
        ids.push_back(10000 + i);
    cases.push_back(ids);
    std::vector<int64_t> gap = ids;  // in order, one id missing, one past the end
    gap[250] = 10500;
    std::sort(gap.begin(), gap.end());
    cases.push_back(gap);
    std::vector<int64_t> sparse;  // ids too far apart for a direct index
    for (int i = 0; i < 500; ++i)
        sparse.push_back(int64_t{i} * 1000003 - 250000000);
    cases.push_back(sparse);
    // The extremes of both halves of a key, and ids ending beside -1.
    cases.push_back({cell(-2147483647 - 1, 5), cell(2147483647, -1), cell(0, 2147483647),
                     cell(0, -2147483647 - 1), -1, 0, INT64_MAX, INT64_MIN});
    cases.push_back({-3, -2, -1, 0, 1, 2});

    for (const bool repeats : {true, false})
        for (const auto& keys : cases) {
            CsvRecordMap<int64_t, int> map;
            map.Reserve(keys.size() * 2);
            for (size_t i = 0; i < keys.size(); ++i)
                map.Append(keys[i]) = static_cast<int>(i);
            for (size_t i = 0; repeats && i < keys.size(); i += 7)  // every 7th key again, later
                map.Append(keys[i]) = -1;
            size_t duplicates = 0;
            map.Index([&](size_t n, int value) {
                EXPECT_EQ(value, -1);
                EXPECT_GE(n, keys.size());
                ++duplicates;
            });
            EXPECT_EQ(duplicates, repeats ? (keys.size() + 6) / 7 : 0);
            ASSERT_EQ(map.Count(), keys.size());
            for (size_t i = 0; i < keys.size(); ++i) {
                ASSERT_NE(map.Find(keys[i]), nullptr) << keys[i];
                EXPECT_EQ(*map.Find(keys[i]), static_cast<int>(i));
                for (uint64_t step : {uint64_t{1}, ~uint64_t{0}, uint64_t{1} << 32}) {
                    const auto near = static_cast<int64_t>(static_cast<uint64_t>(keys[i]) + step);
                    if (std::find(keys.begin(), keys.end(), near) == keys.end()) {
                        EXPECT_EQ(map.Find(near), nullptr) << near;
                    }
                }
            }
            // Appended and indexed later, a new key is found and a repeat dropped.
            const int64_t next = keys.back() + 1;
            if (std::find(keys.begin(), keys.end(), next) == keys.end()) {
                map.Append(next) = 97;
                map.Append(keys[1]) = 96;
                std::vector<size_t> later;
                map.Index([&](size_t n, int) { later.push_back(n); });
                EXPECT_THAT(later, ElementsAre(1));
                EXPECT_EQ(*map.Find(next), 97);
                EXPECT_EQ(*map.Find(keys[1]), 1);
            }
            // A record added one at a time afterwards, outside the range, is found too.
            EXPECT_NE(map.TryAdd(cell(5000, 5000), 99), nullptr);
            EXPECT_EQ(map.TryAdd(keys[0], 98), nullptr);
            EXPECT_EQ(*map.Find(cell(5000, 5000)), 99);
            EXPECT_EQ(*map.Find(keys.back()), static_cast<int>(keys.size() - 1));
        }
}
