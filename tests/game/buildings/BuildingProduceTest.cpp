/*
 * Checks how BuildingProduce::Step turns elapsed seconds into finished output. The table rows feed
 * one or more steps into the same elapsed vector and ready map, both starting empty, so the state
 * carried from call to call decides the result. The second test clears the ready map between
 * steps, as a collect does.
 */
#include "game/buildings/BuildingProduce.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <vector>

#include "game/config/CsvBuildResProduceConfig.h"

namespace {

using CsvHelper::ResProductData;
using game::BuildingProduce;

TEST(BuildingProduce, StepMakesWholeRoundsUpToThreeRoundsOfEachResource) {
    struct Case {
        const char* name;
        std::vector<ResProductData> entries;
        std::vector<float> steps;  // seconds, one Step each
        std::map<int, int> want;
    };
    // In the second row 6 + 6 passes 10 s with 2 s left over, and 2 + 6 + 3 = 11 s makes the
    // second round; dropping the remainder would give 5, not 10. Entries sharing a resource also
    // share the sum of their three rounds, 3 x (2 + 3) = 15.
    const Case cases[] = {
        {"under one round", {{1, 10, 5}}, {9.9f}, {}},
        {"rounds add up across steps", {{1, 10, 5}}, {6, 6, 6, 3}, {{1, 10}}},
        {"one long step makes several rounds", {{1, 2.5f, 4}}, {5}, {{1, 8}}},
        {"held at three rounds", {{1, 1, 5}}, {100}, {{1, 15}}},
        {"two entries of one resource share a cap", {{1, 1, 2}, {1, 1, 3}}, {100}, {{1, 15}}},
        {"each resource its own clock", {{1, 1, 2}, {2, 3, 1}}, {3}, {{1, 6}, {2, 1}}},
        {"defaults and bad entries make nothing",
         {{-1, 1, 5}, {1, FLT_MAX, 5}, {1, 0, 5}, {2, 1, 0}},
         {100},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> elapsed;
        std::map<int, int> ready;
        for (float s : c.steps)
            BuildingProduce::Step(c.entries, elapsed, ready, s);
        EXPECT_EQ(ready, c.want);
    }
}

// A full store stops the clock: after a collect the next round takes its whole duration.
TEST(BuildingProduce, AFullStoreWaitsAWholeRoundAfterACollect) {
    const std::vector<ResProductData> farm = {{1, 10, 5}};
    std::vector<float> elapsed;
    std::map<int, int> ready;
    BuildingProduce::Step(farm, elapsed, ready, 38);  // full at 30 s
    EXPECT_EQ(ready, (std::map<int, int>{{1, 15}}));
    ready.clear();  // collected
    // The 8 s run past the full mark are not banked: 8 + 9 would already make a round, so an empty
    // map here shows that the clock began again at zero.
    BuildingProduce::Step(farm, elapsed, ready, 9);
    EXPECT_TRUE(ready.empty());
    BuildingProduce::Step(farm, elapsed, ready, 1);
    EXPECT_EQ(ready, (std::map<int, int>{{1, 5}}));
}

}  // namespace
