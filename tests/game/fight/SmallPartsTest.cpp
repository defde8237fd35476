/*
 * Tests two small scene components, one that holds an object at an offset from another and one
 * that picks a thunder sound and a pitch. Each test builds its objects, fills in the fields and
 * then runs frames, because the components act on those fields only after they have been set.
 * Wrong setups are judged by the errors they log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/fight/FollowObject.h"
#include "game/fight/LightningStrike.h"
#include "support/FightWorld.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec3;

TEST(FollowObjectTest, StaysAtItsTargetPlusTheOffsetAfterTheAgentsMove) {
    testing_support::FightWorld world;
    world.Template("Ours", "");
    game::Unit* u = world.MakeUnit("U", true, {-5, 0, 0}, "Ours");
    auto* marker = engine::SceneObject::Create("Marker")->AddComponent<game::FollowObject>();
    marker->target = &u->sceneObject();
    marker->offset = {0, 2, 0};
    world.Frames(1);
    // The target has to be walking for this to mean anything: a follower updated too early would
    // trail it by one step.
    u->GoToAndIdle({5, 0, 0});
    world.Frames(30);
    // The same frame's position, not the one before the crowd moved it.
    EXPECT_EQ(marker->sceneObject().position(), (u->sceneObject().position() + Vec3{0, 2, 0}));
}

TEST(LightningStrikeTest, OneOfTheFirstTwoThundersAtAPitchNearOne) {
    testing_support::FightWorld world;
    world.pkg.Write("Sound/T1.wav", "RIFF");
    world.pkg.Write("Sound/T2.wav", "RIFF");
    // A fixed seed gives the same twelve picks in each run. With even odds, twelve picks would
    // miss one of the two sounds about once in 2048 seeds.
    engine::Random::Seed(9);
    std::vector<std::string> heard;
    for (int i = 0; i < 12; ++i) {
        auto* o = engine::SceneObject::Create("Storm");
        auto* source = o->AddComponent<engine::AudioSource>();
        auto* strike = o->AddComponent<game::LightningStrike>();
        // The third name is there to prove that it is never picked, so no file is written for it.
        strike->thunders = {"Sound/T1", "Sound/T2", "Sound/T3"};
        world.Frames(1);
        heard.push_back(source->clip);
        EXPECT_GE(strike->pitch, 0.9f);
        EXPECT_LE(strike->pitch, 1.1f);
    }
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Sound/T1"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Sound/T2"), heard.end());
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "Sound/T3"), heard.end());
}

TEST(LightningStrikeTest, TooFewThundersOrNoSourceIsAnError) {
    testing_support::FightWorld world;
    testing_support::LogCapture log;
    auto* one = engine::SceneObject::Create("One");
    one->AddComponent<engine::AudioSource>();
    // Has a source but one thunder too few; the next object has enough thunders but no source, so
    // each error has a single cause.
    one->AddComponent<game::LightningStrike>()->thunders = {"Sound/T1"};
    engine::SceneObject::Create("Mute")->AddComponent<game::LightningStrike>()->thunders = {"a",
                                                                                            "b"};
    world.Frames(1);
    // Comparing the whole list also fixes the order and rules out further errors.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "LightningStrike on One (SceneObject) needs two thunders",
                                "LightningStrike on Mute (SceneObject) has no AudioSource"}));
}

}  // namespace
