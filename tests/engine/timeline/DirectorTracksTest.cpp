/*
 * Drives a Director by hand and checks what its tracks do to the scene: activation, movement,
 * scale, rotation and tint, along with wrap modes, pausing, marker lookup and destruction on stop.
 * The fixture builds a fresh scene whose root carries the director and whose Banner child is the
 * object the tracks name. Each test calls Play and then feeds time through Step, so no frame loop
 * takes part.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"

namespace {

using namespace engine;

// The track's type decides how from and to are read: as positions, scales or Euler angles in
// degrees.
TimelineClip Clip(float start, float end, Vec3 from = {}, Vec3 to = {}, std::string ease = {}) {
    TimelineClip c;
    c.start = start;
    c.end = end;
    c.from = from;
    c.to = to;
    c.ease = std::move(ease);
    return c;
}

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
        // Both clips end at 1 s while the director runs for 2 s, which leaves time to see what
        // holds after a clip.
        director->tracks = {
            {"activation", "Banner", {Clip(0.5f, 1.0f)}},
            {"transform", "Banner", {Clip(0, 1, {0, 0, 0}, {10, 0, 0})}},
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
    // The seconds are increments, so the checks fall at 0.25, 0.75 and 1.25 s. At 0.75 s x is 10 *
    // 0.75 = 7.5; at 1.25 s x keeps its end value while the activation has lapsed.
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
        // The cases share one director, so each starts from zero again. A step of 2.5 s overshoots
        // the 2 s duration by 0.5 s, which is where Loop lands.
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
    // The index picks the object named pos3 from the fixture; no pos4 exists, hence the null
    // below.
    const SceneObject* marker = FindTimelineMarker(*root, 3);
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->position().z, 3);
    EXPECT_EQ(FindTimelineMarker(*root, 4), nullptr);
}

TEST_F(DirectorTracksTest, ScaleRotationAndTintFollowTheirEases) {
    auto* puff = SceneObject::Create("Puff", banner);
    auto* renderer = puff->AddComponent<MeshRenderer>();
    const TimelineClip grow = Clip(0, 1, {0, 0, 0}, {2, 2, 2}, "InQuad");
    const TimelineClip spin = Clip(0, 1, {0, 0, 0}, {0, 90, 0});
    TimelineClip fade = Clip(0, 1, {}, {}, "OutQuad");
    // Clip fills in no colours, so the target is set here and the start colour keeps its default.
    fade.toColor = {1, 1, 1, 0};
    director->tracks = {
        {"scale", "Banner", {grow}}, {"rotation", "Banner", {spin}}, {"tint", "Banner", {fade}}};
    director->Play();
    director->Step(0.5f);
    EXPECT_FLOAT_EQ(banner->localScale().x, 0.5f);                   // 2 * 0.5^2
    EXPECT_NEAR(banner->localRotation().EulerAngles().y, 45, 1e-3);  // linear
    EXPECT_FLOAT_EQ(renderer->tint.a, 0.25f);  // a child's renderer too: 1 - 0.5 * 1.5
    director->Step(0.6f);                      // past the clips: they hold their ends
    EXPECT_FLOAT_EQ(banner->localScale().y, 2);
    EXPECT_FLOAT_EQ(renderer->tint.a, 0);
}

TEST_F(DirectorTracksTest, DestroyOnStopRemovesItsObjectAfterTheListeners) {
    director->destroyOnStop = true;
    bool heard = false;
    director->AddStopped([&heard](Director&) { heard = true; });
    // A Ref tests false once its object is destroyed, while the plain root pointer would dangle.
    const Ref<SceneObject> held(root);
    director->Play();
    director->Step(2.5f);
    EXPECT_TRUE(heard);
    ObjectLifecycle::ProcessDestroys();
    EXPECT_FALSE(held);
}

}  // namespace
