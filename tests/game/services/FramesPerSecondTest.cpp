/*
 * Drives a frame-rate display through engine frames of chosen length and checks the text it hands
 * to its textDisplay callback. The fixture makes a scene with the component and collects the texts
 * in a list, so the tests compare both the values and how many intervals ended.
 */
#include "game/services/FramesPerSecond.h"

#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

namespace {

class FramesPerSecondTest : public testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::NewScene("Untitled");
        fps = engine::SceneObject::Create("FPS")->AddComponent<game::FramesPerSecond>();
        fps->textDisplay = [this](std::string_view text) { shown.emplace_back(text); };
    }
    void TearDown() override { engine::FrameLoop::Reset(); }

    game::FramesPerSecond* fps = nullptr;
    std::vector<std::string> shown;
};

TEST_F(FramesPerSecondTest, ShowsTheMeanRateEachInterval) {
    // Binary fractions, so the intervals end on exact frames.
    fps->updateInterval = 0.125f;
    for (int i = 0; i < 8; ++i)  // 0.125 s at 64 frames a second
        engine::FrameLoop::RunFrame(1.0f / 64);
    for (int i = 0; i < 2; ++i)  // 0.0625 s at 32, then at 16
        engine::FrameLoop::RunFrame(1.0f / 32);
    engine::FrameLoop::RunFrame(1.0f / 16);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "64");
    // The shown rate is the rounded mean of the frame rates; three frames divided by 0.125 s would
    // give 24 instead.
    EXPECT_EQ(shown[1], "27") << "(32 + 32 + 16) / 3 = 26.7";
    EXPECT_EQ(fps->displayedText(), "27");
}

TEST_F(FramesPerSecondTest, TimeScaleCountsAndAStoppedClockShowsNothing) {
    fps->updateInterval = 0.125f;
    engine::Time::SetTimeScale(0.5f);
    // Sixteen frames of 1/64 s at half scale add up to 0.125 s of scaled time, which ends one
    // interval.
    for (int i = 0; i < 16; ++i)
        engine::FrameLoop::RunFrame(1.0f / 64);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "64") << "scaled time: half the frame time, half the scale";

    // At scale zero no scaled time passes, so no interval ends.
    engine::Time::SetTimeScale(0);
    shown.clear();
    for (int i = 0; i < 20; ++i)
        engine::FrameLoop::RunFrame(1.0f / 60);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
