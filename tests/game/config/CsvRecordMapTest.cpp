#include "game/config/CsvRecordMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
