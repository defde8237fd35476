/*
 * Taps an item lying on cell (1, 0) and follows it until it has left the map. Start builds the
 * world with one pick template and then loads the item, Tap sends the click over the message bus,
 * and Frames moves the clock on so that delayed events and the animation can run. The two tests
 * differ in the template: one has a timeline player and a child to carry the item, the other has
 * neither.
 */
#include "game/hexmap/GridItemBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/timeline/Director.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvManager.h"
#include "game/frame/GameMsgMgr.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "support/HexWorld.h"
#include "support/LogCapture.h"

namespace {

using engine::Int2;
using game::Hex_MapMgr;
using testing::ElementsAre;
using testing_support::HexWorld;
using testing_support::LogCapture;

// Item 1 fires 10001 after 0.5 s and 10002 at once; the pick animation lasts 0.3 s.
class GridItemTest : public testing::Test {
protected:
    void SetUp() override {
        world.Map("0,0,1,0,1,,\n1,0,1,0,1,,\n");
        world.GridRes("1,,,,,,,,,,,,\n");
        world.Items("1,GridItem/Seed,500:10001|0:10002\n");
        world.Template("GridItem/Seed", R"({"name": "Seed"})");
        world.Template("Effect/Pick", R"({"name": "Pick",
            "components": [{"kind": "Director", "fields": {"duration": 0.3}}],
            "children": [{"name": "Root"}]})");
        world.Template("Effect/BadPick", R"({"name": "BadPick"})");
    }
    // The template path is set inside the start callback, while the item follows after
    // world.Start, since LoadItem puts it on a cell which that start has built.
    void Start(const std::string& pickTemplate) {
        world.Start([&](game::HexGameStarter& s) { s.PrefabPickItem.path = pickTemplate; });
        const auto* items =
            CsvHelper::CsvManager::GetInstance().GetCsv<CsvHelper::CsvGridItemConfig>(
                CsvHelper::eCsvType::GridItemConfig);
        Hex_MapMgr::GetInstance().LoadItem({1, 0}, items->GetData(1));
    }
    void Tap() {
        game::GameMsgMgr::GetInstance().DispatchEvent<game::GameEvent::ClickEvent>(Int2{1, 0});
    }
    // Each frame is 0.1 s, so n frames are n tenths of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::FrameLoop::RunFrame(0.1f);
    }

    HexWorld world;
};

TEST_F(GridItemTest, PickCarriesTheItemAwayAndFiresItsEventsAtItsCell) {
    Start("Effect/Pick");
    auto* item =
        dynamic_cast<game::GridItemBase*>(Hex_MapMgr::GetInstance().GetActorByGridPos({1, 0}));
    ASSERT_NE(item, nullptr);
    LogCapture log;
    Tap();
    EXPECT_TRUE(item->Picking());
    EXPECT_EQ(item->sceneObject().parent()->name(), "Root");
    EXPECT_EQ(item->sceneObject().parent()->parent()->name(), "Pick(Clone)");
    Tap();  // again while it is carried away: nothing more
    EXPECT_EQ(Hex_MapMgr::GetInstance().GetActorByGridPos({1, 0}), item);  // still recorded

    Frames(1);  // the delay-0 event fires at the next timer step
    EXPECT_THAT(log.Infos(), ElementsAre("位置:(1, 0) 执行:10002"));
    // Five frames make 0.5 s, past the 0.3 s animation. The log is left unread here because the
    // 0.5 s event falls due at about this moment; after seven frames, 0.7 s, it must be there.
    Frames(4);  // the animation ends: off the map, gone
    EXPECT_EQ(Hex_MapMgr::GetInstance().GetActorByGridPos({1, 0}), nullptr);
    Frames(2);  // the late event still fires, at the cell the item had
    EXPECT_THAT(log.Infos(), ElementsAre("位置:(1, 0) 执行:10002", "位置:(1, 0) 执行:10001"));
    EXPECT_EQ(engine::SceneManager::Find("Pick(Clone)"), nullptr);
}

TEST_F(GridItemTest, PickAnimationThatCannotEndPicksAtOnce) {
    Start("Effect/BadPick");
    LogCapture log;
    Tap();
    EXPECT_THAT(log.Errors(),
                ElementsAre("GridItemBase (1, 0): pick animation BadPick(Clone) needs a timeline "
                            "player on its root and a child named \"Root\"; the item is picked up "
                            "at once"));
    // The cell has to be free straight after the tap, with no frame in between; the scene objects
    // are looked up one frame later.
    EXPECT_EQ(Hex_MapMgr::GetInstance().GetActorByGridPos({1, 0}), nullptr);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::Find("Seed(Clone)"), nullptr);
    EXPECT_EQ(engine::SceneManager::Find("BadPick(Clone)"), nullptr);
}

}  // namespace
