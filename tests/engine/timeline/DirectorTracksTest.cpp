#include <gtest/gtest.h>

#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"

namespace {

using namespace engine;

class DirectorTracksTest : public testing::Test {
protected:
    void SetUp() override {
        SceneManager::NewScene("Test");
        root = SceneObject::Create("TL");
        banner = SceneObject::Create("Banner", root);
        auto* markers = SceneObject::Create("EventPosRoot", root);
        SceneObject::Create("pos3", markers)->SetLocalPosition({1, 2, 3});
        director = root->AddComponent<Director>();
        director->playOnAwake = false;
        director->duration = 2;
        director->tracks = {
            {"activation", "Banner", {{0.5f, 1.0f, {}, {}}}},
            {"transform", "Banner", {{0, 1, {0, 0, 0}, {10, 0, 0}}}},
        };
    }
    SceneObject* root = nullptr;
    SceneObject* banner = nullptr;
    Director* director = nullptr;
};

TEST_F(DirectorTracksTest, TracksFollowTheTime) {
    director->Play();
    struct Step {
        float seconds;
        bool active;
        float x;
    };
    const Step steps[] = {{0.25f, false, 2.5f}, {0.5f, true, 7.5f}, {0.5f, false, 10}};
    for (const Step& s : steps) {
        director->Step(s.seconds);
        EXPECT_EQ(banner->activeSelf(), s.active) << director->time();
        EXPECT_FLOAT_EQ(banner->localPosition().x, s.x) << director->time();
    }
}

TEST_F(DirectorTracksTest, WrapModesAtTheEnd) {
    struct Case {
        Director::WrapMode mode;
        double time;
        Director::State state;
    };
    const Case cases[] = {
        {Director::WrapMode::None, 0, Director::State::Stopped},  // time goes back
        {Director::WrapMode::Hold, 2, Director::State::Playing},
        {Director::WrapMode::Loop, 0.5, Director::State::Playing},  // goes back too
    };
    for (const Case& c : cases) {
        director->SetTime(0);
        director->wrapMode = c.mode;
        director->Play();
        director->Step(2.5f);
        EXPECT_DOUBLE_EQ(director->time(), c.time);
        EXPECT_EQ(director->state(), c.state);
    }
}

TEST_F(DirectorTracksTest, PauseHoldsTheTimeAndMarkersAreFoundByIndex) {
    director->Play();
    director->Step(0.5f);
    director->Pause();
    director->Step(1);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    director->Resume();
    director->Step(0.25f);
    EXPECT_DOUBLE_EQ(director->time(), 0.75);
    const SceneObject* marker = FindTimelineMarker(*root, 3);
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->position().z, 3);
    EXPECT_EQ(FindTimelineMarker(*root, 4), nullptr);
}

}  // namespace
