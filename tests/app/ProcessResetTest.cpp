// The whole process reset between sessions of the default package: each session finds the
// process as the first one did, and each reset leaves nothing of the session behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "engine/anim/Tween.h"
#include "engine/core/EngineContext.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderIndex.h"
#include "engine/scene/Object.h"
#include "engine/scene/RoutineScheduler.h"
#include "support/DefaultLevelScripts.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::EngineContext;
using engine::ResetStage;
using namespace testing_support::default_level;

TEST(ProcessReset, ThreeSessionsOfTheDefaultPackageDumpTheSame) {
    testing_support::TempDir dir;
    const fs::path file = dir / "script.txt";
    // The story, the whole first level, the battle, and every section at the end.
    std::ofstream(file) << kStory << kToTheOffer << kFromTheOffer << kThanks << kClosingAndFight
                        << "dump\n";
    const app::Args args = {"run", "--script", file.string(), "--package",
                            (fs::path(GREENHEX_SOURCE_DIR) / "content").string()};

    std::string first;
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE("session " + std::to_string(session + 1));
        std::ostringstream out, err;
        ASSERT_EQ(app::Main(args, out, err), 0) << err.str();
        if (session == 0)
            first = out.str();
        else
            EXPECT_EQ(out.str(), first);

        // The session's end reset the process: no manager (timers, bus listeners, the
        // statistics listeners with them), no object, routine, tween, collider or renderer.
        EXPECT_EQ(EngineContext::PartCount(ResetStage::Game), 0u);
        EXPECT_EQ(engine::Object::LiveCount(), 0u);
        EXPECT_EQ(engine::RoutineScheduler::Count(), 0u);
        EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
        EXPECT_EQ(engine::Physics::ColliderCount(), 0);
        EXPECT_EQ(engine::RenderIndex::size(), 0u);
    }
    EXPECT_NE(first.find("\"dump\":{"), std::string::npos);
}

}  // namespace
