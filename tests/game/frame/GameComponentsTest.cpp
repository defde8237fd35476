/*
 * Loads a scene from a temporary package and checks that the game's registered component kinds are
 * created from it, with their fields set and the log file path chosen on the first frame.
 */
#include "game/frame/GameComponents.h"

#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/assets/Templates.h"
#include "engine/scene/SceneManager.h"
#include "game/services/FramesPerSecond.h"
#include "game/services/global/LogManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TempPackage.h"

namespace {

using engine::SceneManager;

TEST(GameComponents, AScenePlacesTheFrameRateLabelAndTheOutlog) {
    testing_support::TempPackage pkg;
    testing_support::TempDataDir data;
    pkg.Write("Scenes/Debug.json", R"({"objects": [{"name": "Debug", "components": [
        {"kind": "FramesPerSecond", "fields": {"updateInterval": 0.5}},
        {"kind": "LogManager"}]}]})");
    // The package has to be current and the kinds registered before the scene is loaded by name
    // below.
    pkg.MakeCurrent();
    game::RegisterGameComponents();
    engine::InstallSceneFiles();
    testing_support::LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Scenes/Debug"));
    // The streamed front() is evaluated only when the check fails, so the list is not empty then.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    auto* fps = SceneManager::FindObjectOfType<game::FramesPerSecond>();
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->updateInterval, 0.5f);
    ASSERT_NE(SceneManager::FindObjectOfType<game::LogManager>(), nullptr);
    engine::FrameLoop::RunFrame(1.0f / 60);  // Start opens the file
    EXPECT_EQ(game::LogManager::WriteFilePath, (data / "outlog.txt").string());
    // Clears the frame loop's state for the tests that follow.
    engine::FrameLoop::Reset();
}

}  // namespace
