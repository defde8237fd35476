/*
 * Puts a HexGameStarter into a real scene and checks what it does on creation, on its first
 * enabled frame, in later frames and after its destruction. The fixture routes statistics into a
 * vector and the tests read the rest from the log. Place leaves the starter disabled, so a test
 * that needs it started must enable it and then run a frame.
 */
#include "game/frame/HexGameStarter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/GameLinks.h"
#include "game/frame/GameMsgMgr.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/HexMapStat.h"
#include "support/LogCapture.h"

namespace {

using engine::SceneObject;
using game::GameEvent;
using game::HexGameStarter;
using testing_support::LogCapture;

class HexGameStarterTest : public testing::Test {
protected:
    // Links and statistic callbacks must be in place before a starter exists, because creating one
    // already reports statistics.
    void SetUp() override {
        game::GameLinks::Install();  // the starter reaches the managers through them
        // The marker goes into the same vector as the events, so a test can see that the user id
        // is set up before the first event is sent. Both callbacks capture this fixture, and each
        // test binds its own.
        game::HexMapStat::Bind([this] { stats.push_back("<init uid>"); },
                               [this](TovoGame::StatEvent event, const std::string& param) {
                                   const std::string name(TovoGame::StatEventName(event));
                                   stats.push_back(name + (param.empty() ? "" : ":" + param));
                               });
        engine::SceneManager::NewScene("Scenes/HexGame");
    }

    // The starter as a scene author places it: disabled until the story enables it.
    HexGameStarter* Place(std::vector<int> startEvents) {
        HexGameStarter* starter = nullptr;
        {
            // The inner block closes the build scope before the function returns. The event ids
            // and the disabled state are therefore set by the time building ends.
            engine::ObjectLifecycle::BuildScope build;
            starter = SceneObject::Create("GameStarter")->AddComponent<HexGameStarter>();
            starter->StartEvents = std::move(startEvents);
            starter->SetEnabled(false);
        }
        return starter;
    }

    std::vector<std::string> stats;
};

// Start-up has two stages. The instance and the statistics are there as soon as Place returns,
// even though the starter is disabled, while the start events wait until it is enabled and a frame
// has run.
TEST_F(HexGameStarterTest, CreationReportsStartUpAndStartInitialisesManagers) {
    LogCapture log;
    HexGameStarter* starter = Place({3001, 3002});
    EXPECT_EQ(HexGameStarter::GetInstance(), starter);
    EXPECT_EQ(stats, (std::vector<std::string>{"<init uid>", "CreateUId", "LOADING_END"}));
    engine::FrameLoop::RunFrame(0.1f);
    EXPECT_TRUE(log.Infos().empty());  // disabled: not started

    starter->SetEnabled(true);
    engine::FrameLoop::RunFrame(0.1f);
    // The start events run in the order of the list, each reported at cell (0, 0).
    EXPECT_EQ(log.Infos(),
              (std::vector<std::string>{"位置:(0, 0) 执行:3001", "位置:(0, 0) 执行:3002"}));
    EXPECT_EQ(game::GameMsgMgr::GetInstance().ListenerCount(GameEvent::VeskUpdate),
              2);  // timers, timelines
}

TEST_F(HexGameStarterTest, EveryFrameTicksTimersWithFrameTime) {
    HexGameStarter* starter = Place({});
    starter->SetEnabled(true);
    engine::FrameLoop::RunFrame(0.1f);  // Start, then the first tick
    int fired = 0;
    // Registered after the first frame, so that frame's time does not count. Two more frames give
    // 0.2, short of 0.25, and the third gives 0.3 and fires once.
    game::TimerMgr::GetInstance().RegisterUpdateEvent(0.25f, [&] { ++fired; });
    engine::FrameLoop::RunFrame(0.1f);
    engine::FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(fired, 0);
    engine::FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(HexGameStarterTest, OpeningVideoStatisticIsSentOnce) {
    Place({});
    // Drops the entries made on creation, so only what the videos cause is compared.
    stats.clear();
    auto& bus = game::GameMsgMgr::GetInstance();
    bus.DispatchEvent<GameEvent::VIDEO_PLAYEND>(std::string("CG1"));
    // The second finished video adds nothing, whatever its name. The starter was never enabled
    // here, so it listens from its creation on.
    bus.DispatchEvent<GameEvent::VIDEO_PLAYEND>(std::string("CG2"));
    EXPECT_EQ(stats, std::vector<std::string>{"CG_END_1"});
}

TEST_F(HexGameStarterTest, DestroyedStarterIsNoLongerCalled) {
    HexGameStarter* starter = Place({});
    // Destroys at once, without waiting for a frame, so the instance can be checked on the next
    // line.
    engine::DestroyImmediate(&starter->sceneObject());
    EXPECT_EQ(HexGameStarter::GetInstance(), nullptr);
    LogCapture log;
    game::GameMsgMgr::GetInstance().DispatchEvent<GameEvent::VIDEO_PLAYEND>(std::string("CG"));
    // Silence shows two things: the destroyed starter was not called, and its key is still known
    // to the bus, which logs an error for a key that was never registered.
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(HexGameStarterTest, DeveloperKeysOnePerFrame) {
    HexGameStarter* starter = Place({});
    starter->SetEnabled(true);
    engine::FrameLoop::RunFrame(0.1f);
    LogCapture log;
    // K and F are queued for the same frame and G for the next. Three taps leave two log lines,
    // one for each frame.
    engine::Input::QueueKeyTap(engine::KeyCode::K);
    engine::Input::QueueKeyTap(engine::KeyCode::F);
    engine::FrameLoop::RunFrame(0.1f);
    engine::Input::QueueKeyTap(engine::KeyCode::G);
    engine::FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"点击K键"});
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"位置:(0, 0) 执行:90002"});
}

TEST(HexGameStarterStatic, RadiiAndNormalizePos) {
    EXPECT_FLOAT_EQ(HexGameStarter::InnerRadius, 2.4f);
    struct Case {
        engine::Vec3 pos;
        engine::Int2 want;
    };
    const float r = HexGameStarter::InnerRadius;
    const float rowStep = HexGameStarter::OuterRadius * 1.5f;
    // Cells in a row lie 2r = 4.8 apart, and each row up moves the cells by r: cell (0, 1) is at x
    // = r and cell (0, -1) at x = -r. A point at 1.1r = 2.64 is past the border at 2.4, so it
    // belongs to cell (1, 0).
    const Case cases[] = {{{0, 0, 0}, {0, 0}},           {{2 * r, 0, 0}, {1, 0}},
                          {{r, 0, rowStep}, {0, 1}},     {{-r, 0, -rowStep}, {0, -1}},
                          {{r * 1.1f, 0, 0.1f}, {1, 0}}, {{-2 * r * 3, 0, 0}, {-3, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(HexGameStarter::NormalizePos(c.pos), c.want) << c.pos;
}

}  // namespace
