/*
 * Checks which reports the map's hooks send and how their payload text is built. Each test binds a
 * sink that appends to sent, calls the hooks and compares the whole list, so order, repeats and
 * silent calls all count. Some hooks report once until a reset, others on each call.
 */
#include "game/hexmap/HexMapStat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::HexMapStat;
using testing::ElementsAre;

class HexMapStatTest : public testing::Test {
protected:
    void SetUp() override {
        HexMapStat::Bind({}, [this](TovoGame::StatEvent event, const std::string& p) {
            const std::string n(TovoGame::StatEventName(event));
            // Events without a payload are stored as the bare name, with no trailing space.
            sent.push_back(p.empty() ? n : n + " " + p);
        });
    }
    std::vector<std::string> sent;
};

TEST_F(HexMapStatTest, Texts) {
    EXPECT_EQ(HexMapStat::PositionText({-1, 4}), "{\"pos\":[-1, 4]}");
    EXPECT_EQ(HexMapStat::BuildingText(5, {3, -2}), "{\"type\":5, \"pos\":[3, -2]}");
}

TEST_F(HexMapStatTest, HooksSendTheirEvents) {
    HexMapStat::OnGridEvent({1, 1}, 10024);
    HexMapStat::OnGridEvent({1, 1}, 30104);
    HexMapStat::OnGridEvent({1, 1}, 10023);
    // The first 109 sends two reports, the once-only one and the general one with its cell. The
    // second 109 and type 5 send just the general one.
    HexMapStat::OnBuildBuilding(109, {0, 0});
    HexMapStat::OnBuildBuilding(109, {1, 0});
    HexMapStat::OnBuildBuilding(5, {3, -2});
    // Merging 109 twice gives one entry, and merging type 5 gives none.
    HexMapStat::OnMergeBuilding(109);
    HexMapStat::OnMergeBuilding(109);
    HexMapStat::OnMergeBuilding(5);
    // Repairs have no once-only flag: 101 is reported both times.
    HexMapStat::OnFixBuilding(101);
    HexMapStat::OnFixBuilding(101);
    HexMapStat::OnFixBuilding(109);
    HexMapStat::OnFixBuilding(5);
    HexMapStat::TrackFacebookEvent(TovoGame::StatEvent::CLOUD_CLEAR_X_Y, engine::Int2{-1, 4});
    EXPECT_THAT(
        sent, ElementsAre("GUIDE_GREENING_1", "GUIDE_HALFPOLLUTION_1", "BUILD_OCTOPUSCAR_FINISH_1",
                          "BUILD_CAMP_FINISH_1 {\"type\":109, \"pos\":[0, 0]}",
                          "BUILD_CAMP_FINISH_1 {\"type\":109, \"pos\":[1, 0]}",
                          "BUILD_CAMP_FINISH_1 {\"type\":5, \"pos\":[3, -2]}",
                          "COMPOSE_OCTOPUSCAR_FINISH_1", "REPAIR_MAINCITY_FINISH_1",
                          "REPAIR_MAINCITY_FINISH_1", "REPAIR_OCTOPUSCAR_FINISH_1",
                          "CLOUD_CLEAR_X_Y {\"pos\":[-1, 4]}"));
}

TEST_F(HexMapStatTest, OnceOnlyFlagsAreFreshAfterAReset) {
    // The fixture's reset between tests clears the flags: the first 109 is reported again.
    HexMapStat::OnBuildBuilding(109, {0, 0});
    // Building and merging keep separate flags, so the build before it does not silence this one.
    HexMapStat::OnMergeBuilding(109);
    EXPECT_THAT(sent, ElementsAre("BUILD_OCTOPUSCAR_FINISH_1",
                                  "BUILD_CAMP_FINISH_1 {\"type\":109, \"pos\":[0, 0]}",
                                  "COMPOSE_OCTOPUSCAR_FINISH_1"));
}

}  // namespace
