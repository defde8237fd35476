/*
 * Plays cut-scene tracks on a director in steps of 0.1 s and checks what they do to units, the
 * dialogue panel, a light, a label and the log. A test adds a track, fills its clips, calls Play
 * and then advances to chosen times. Tracks that pause or show dialogue act through the game
 * manager and UI manager: a pause sets the director's speed to 0 and switches the game mode, and
 * ResumeTimeline lets it run on. Some tests skip playback and hand the mixer exact weights
 * instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "engine/timeline/PlayableTrack.h"
#include "engine/ui/Graphic.h"
#include "game/fight/AICommandTrack.h"
#include "game/fight/DialogueTrack.h"
#include "game/fight/GameManager.h"
#include "game/fight/TimeMachineTrack.h"
#include "game/fight/UIManager.h"
#include "game/story/LightTrack.h"
#include "game/story/RichTextSwitcherTrack.h"
#include "game/story/SimpleTrack.h"
#include "support/FightWorld.h"
#include "support/LogCapture.h"

namespace {

using engine::ClipFrame;
using engine::Vec3;
using Action = game::TimeMachineBehaviour::TimeMachineAction;
using Condition = game::TimeMachineBehaviour::Condition;

// Sets only the timing that the clip types share, so a test still has to fill in what its clip
// does. With both eases left at 0 the clip has no ramp.
template <class Clip>
Clip Span(float start, float end, float easeIn = 0, float easeOut = 0) {
    Clip c;
    c.start = start;
    c.end = end;
    c.easeIn = easeIn;
    c.easeOut = easeOut;
    return c;
}

class CutSceneTracksTest : public testing::Test {
protected:
    void SetUp() override {
        // Units that guard no distance pick no targets, so a change of state comes from a clip or
        // from the test itself.
        world.Template("Soldier", "\"guardDistance\": 0");
        gm = engine::SceneObject::Create("GameManager")->AddComponent<game::GameManager>();
        ui = engine::SceneObject::Create("UIManager")->AddComponent<game::UIManager>();
        panel = engine::SceneObject::Create("DialoguePanel");
        // Panel and hint start hidden, so finding one active later proves that a track showed it.
        panel->SetActive(false);
        hint = engine::SceneObject::Create("Hint");
        hint->SetActive(false);
        ui->dialoguePanel = panel;
        ui->toggleSpacebarMessage = hint;
        ui->charNameText = engine::SceneObject::Create("Name")->AddComponent<engine::RichText>();
        ui->dialogueLineText =
            engine::SceneObject::Create("Line")->AddComponent<engine::RichText>();
        {
            // Set up before it wakes, as a file would have it.
            engine::ObjectLifecycle::BuildScope scope;
            // The scope holds back waking until the block closes. Without it the director would
            // wake inside AddComponent, before playOnAwake could be turned off.
            director = engine::SceneObject::Create("CutScene")->AddComponent<engine::Director>();
            director->playOnAwake = false;
        }
        // Ten seconds lies beyond the times the tests play to, so the end of the cut-scene does
        // not interfere.
        director->duration = 10;
        director->wrapMode = engine::Director::WrapMode::Hold;
    }
    template <class Track>
    std::shared_ptr<Track> Add(const std::string& binding = {}) {
        // The director and the test share one track object. Clips assigned through the returned
        // pointer after this call are therefore the ones that play, and the test can read
        // behaviours and mixer from it.
        auto track = std::make_shared<Track>();
        track->binding.path = binding;
        engine::TimelineTrack t;
        t.playable = track;
        director->tracks.push_back(t);
        return track;
    }
    // Plays to `seconds` in frames of 0.1 s (at most 200 frames: a paused cut-scene stays).
    void PlayTo(double seconds) {
        // Stops on the first frame at or past the goal, so both 1.05 and 1.1 end at about 1.1. The
        // slack of 1e-6 absorbs rounding in the summed steps: a time of 1.9999999 counts as 2 and
        // does not cost an extra frame.
        for (int i = 0; i < 200 && director->time() < seconds - 1e-6; ++i)
            world.Frames(1, 0.1f);
    }
    // Plays until the time goes back (a jump); false when it never does within 100 frames.
    bool PlayToJump() {
        for (int i = 0; i < 100; ++i) {
            // The time is compared across a single frame, so a paused director, whose time stands
            // still, does not count as a jump.
            const double before = director->time();
            world.Frames(1, 0.1f);
            if (director->time() < before) return true;
        }
        return false;
    }
    testing_support::FightWorld world;
    game::GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* hint = nullptr;
    engine::Director* director = nullptr;
};

TEST(ClipWeightTest, RampsOverTheEases) {
    engine::PlayableClip c;
    c.start = 1;
    c.end = 3;
    c.easeIn = 0.5f;
    c.easeOut = 1;
    struct Case {
        double t;
        float weight;
    };
    // The ramps are linear: at 1.25 the weight is 0.25 / 0.5 = 0.5, and at 2.5 it is (3 - 2.5) / 1
    // = 0.5. Both ends of the clip give 0.
    for (const Case k : {Case{0.9, 0}, Case{1, 0}, Case{1.25, 0.5f}, Case{1.5, 1}, Case{2, 1},
                         Case{2.5, 0.5f}, Case{2.9, 0.1f}, Case{3, 0}}) {
        SCOPED_TRACE(k.t);
        EXPECT_NEAR(c.WeightAt(k.t), k.weight, 1e-5);
    }
}

// The order clip runs from 1 to 1.5 and the jump at 2 returns to 0.5, so playback crosses the
// order twice. The behaviour remembers that it has given its command, and that memory must outlast
// the jump.
TEST_F(CutSceneTracksTest, OrderGivenOnceEvenWhenPlaybackComesBack) {
    auto* platoon = engine::SceneObject::Create("Enemy")->AddComponent<game::Platoon>();
    game::Unit* u = world.MakeUnit("U", false, {0, 0, 0}, "Soldier");
    platoon->units = {u};
    auto orders = Add<game::AICommandTrack>("Enemy");
    auto order = Span<game::AICommandClip>(1, 1.5f);
    order.commandType = game::AICommand::CommandType::GoToAndIdle;
    order.targetPosition = {5, 0, 0};
    orders->clips = {order};
    auto jumps = Add<game::TimeMachineTrack>();
    auto back = Span<game::TimeMachineClip>(2, 2.2f);
    back.action = Action::JumpToTime;
    back.timeToJumpTo = 0.5f;
    back.condition = Condition::Always;
    jumps->clips = {back};
    // Lets the unit and the platoon start before an order can reach them.
    world.Frames(1);
    director->Play();
    // The clip labels are already filled in when Play returns; no frame has run since.
    EXPECT_EQ(orders->clips[0].displayName, "GoToAndIdle");
    EXPECT_EQ(jumps->clips[0].displayName, "↩ 0.5");
    PlayTo(1.1);
    EXPECT_EQ(u->state, game::Unit::UnitState::MovingToSpotIdle);
    // Puts the unit back to idle, so that a second order would show up as a change of state.
    u->Stop();
    ASSERT_TRUE(PlayToJump());  // back to 0.5, to play over the order again
    // Landing before 1 matters: otherwise the order clip would not be entered from its start
    // again.
    EXPECT_LT(director->time(), 1);
    PlayTo(1.4);
    EXPECT_EQ(u->state, game::Unit::UnitState::Idle);
    EXPECT_TRUE(orders->behaviours[0].commandExecuted);
}

// Unlike an order, a jump clip has to fire on each pass for as long as its condition holds. Here
// playback circles between the marker at 1 and the jump at 3 until the platoon's one unit dies.
TEST_F(CutSceneTracksTest, JumpToMarkerLoopsWhileThePlatoonLives) {
    auto* platoon = engine::SceneObject::Create("Enemy")->AddComponent<game::Platoon>();
    game::Unit* u = world.MakeUnit("U", false, {0, 0, 0}, "Soldier");
    platoon->units = {u};
    auto jumps = Add<game::TimeMachineTrack>();
    auto marker = Span<game::TimeMachineClip>(1, 1.1f);
    marker.action = Action::Marker;
    marker.markerLabel = "battle";
    auto again = marker;  // a second marker of the same label: the first wins
    again.start = 1.5f;
    again.end = 1.6f;
    auto loop = Span<game::TimeMachineClip>(3, 3.2f);
    loop.action = Action::JumpToMarker;
    loop.markerToJumpTo = "battle";
    loop.condition = Condition::PlatoonIsAlive;
    loop.platoon.path = "Enemy";
    jumps->clips = {marker, again, loop};
    world.Frames(1);
    director->Play();
    EXPECT_EQ(jumps->clips[0].displayName, "● battle");
    // The table maps a label to the start time of its clip, so it holds 1 and not the 1.5 of the
    // second marker.
    EXPECT_EQ(jumps->mixer.markerClips.at("battle"), 1);
    for (int lap = 0; lap < 3; ++lap) {
        ASSERT_TRUE(PlayToJump()) << "lap " << lap;
        // The jump may be followed by a step of 0.1 s within the same frame; 0.11 allows that step
        // plus rounding.
        EXPECT_NEAR(director->time(), 1, 0.11) << "lap " << lap;
    }
    // Death empties the platoon, the condition fails, and playback runs through the jump clip to
    // 3.5.
    u->Die();
    PlayTo(3.5);
    EXPECT_GT(director->time(), 3.4);
}

TEST_F(CutSceneTracksTest, MissingMarkerIsAnErrorAndPlaybackGoesOn) {
    auto jumps = Add<game::TimeMachineTrack>();
    // The clip spans about five frames, enough to show an error that would be repeated per frame.
    auto loop = Span<game::TimeMachineClip>(1, 1.5f);
    loop.action = Action::JumpToMarker;
    loop.markerToJumpTo = "nowhere";
    jumps->clips = {loop};
    testing_support::LogCapture log;
    director->Play();
    PlayTo(2);
    EXPECT_GE(director->time(), 2 - 1e-6);
    ASSERT_EQ(log.Errors().size(), 1u);  // once, not every frame
    EXPECT_EQ(log.Errors()[0], "TimeMachine: no marker \"nowhere\" to jump to; playback goes on");
}

TEST_F(CutSceneTracksTest, PauseClipsByCondition) {
    struct Case {
        Condition condition;
        bool pauses;
    };
    for (const Case c : {Case{Condition::Never, false}, Case{Condition::Always, true},
                         Case{Condition::PlatoonIsAlive, false}}) {
        SCOPED_TRACE(static_cast<int>(c.condition));
        // The cases share one director and one game manager. After the pausing case the speed is 0
        // and the mode is DialogueMoment, so without this reset the next case would never leave
        // its start.
        director->tracks.clear();
        director->speed = 1;
        gm->gameMode = game::GameManager::GameMode::Gameplay;
        auto jumps = Add<game::TimeMachineTrack>();
        auto pause = Span<game::TimeMachineClip>(1, 1.5f);
        pause.action = Action::Pause;
        pause.condition = c.condition;  // PlatoonIsAlive without a platoon: not met
        jumps->clips = {pause};
        // Stopping first makes Play begin from the start; a time left at 1.2 would make PlayTo
        // return at once.
        director->Stop();
        director->Play();
        // In the pausing case time stands still near 1, and PlayTo gives up after its 200 frames.
        PlayTo(1.2);
        EXPECT_EQ(gm->gameMode == game::GameManager::GameMode::DialogueMoment, c.pauses);
        EXPECT_EQ(director->speed, c.pauses ? 0 : 1);
        EXPECT_EQ(hint->activeSelf(), c.pauses);
        EXPECT_EQ(jumps->clips[0].displayName, "||");
        // Nothing resumes the timeline here, so the hint has to be hidden by hand for the next
        // case.
        hint->SetActive(false);
    }
}

TEST_F(CutSceneTracksTest, DialogueLineShowsThenPausesOrHides) {
    auto lines = Add<game::DialogueTrack>();
    auto first = Span<game::DialogueClip>(1, 2);
    first.characterName = "斥候";
    first.dialogueLine = "敌人来了";
    first.dialogueSize = 30;
    // The pause belongs to the end of the line, not its start: the panel is up and the mode still
    // Gameplay during the clip.
    first.hasToPause = true;
    auto second = Span<game::DialogueClip>(3, 4);
    second.characterName = "B";
    second.dialogueLine = "go";
    second.dialogueSize = 20;
    lines->clips = {first, second};
    director->Play();
    PlayTo(1.05);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(ui->charNameText->text, "斥候");
    EXPECT_EQ(ui->dialogueLineText->text, "敌人来了");
    EXPECT_EQ(ui->dialogueLineText->fontSize, 30);
    EXPECT_EQ(gm->gameMode, game::GameManager::GameMode::Gameplay);
    // The goal is out of reach by design, since time sticks near 2.0 once the clip has ended.
    PlayTo(2.05);  // the line's end: the cut-scene waits with the line up
    EXPECT_EQ(gm->gameMode, game::GameManager::GameMode::DialogueMoment);
    EXPECT_EQ(director->speed, 0);
    EXPECT_NEAR(director->time(), 2.0, 0.11);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(gm->activeDirector.Get(), director);
    // Resuming hides both the panel and the hint, and the director then moves on to the second
    // line.
    gm->ResumeTimeline();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    PlayTo(3.05);
    EXPECT_TRUE(panel->activeSelf());
    PlayTo(4.05);  // no pause asked: the panel goes
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(gm->gameMode, game::GameManager::GameMode::Gameplay);
}

// The line is still playing, with a pause due at its end, when the scene is torn down. Leaving the
// clip that way must not look up a game manager in a manner that creates a new one.
TEST_F(CutSceneTracksTest, ACutSceneGoingWithItsSceneMakesNoManagers) {
    auto lines = Add<game::DialogueTrack>();
    auto line = Span<game::DialogueClip>(0, 5);
    line.hasToPause = true;
    lines->clips = {line};
    director->Play();
    PlayTo(0.5);
    // The manager goes first, so the director is destroyed with none to find.
    engine::DestroyImmediate(&gm->sceneObject());
    engine::DestroyImmediate(&director->sceneObject());
    EXPECT_EQ(engine::SceneManager::FindObjectOfType<game::GameManager>(), nullptr);
}

TEST_F(CutSceneTracksTest, LightBlendsByWeightAndIsPutBack) {
    auto* light = engine::SceneObject::Create("Sun")->AddComponent<engine::Light>();
    light->color = {0, 0, 1, 1};
    light->intensity = 1;
    auto track = Add<game::LightTrack>("Sun");
    // Red fades out over its last second: at 1.7 its weight is (2 - 1.7) / 1 = 0.3. Green has a
    // two-second ease from 1.5, giving 0.2 / 2 = 0.1. The remaining 0.6 falls to the light's own
    // blue.
    auto red = Span<game::LightClip>(0, 2, 0, 1);
    red.color = {1, 0, 0, 1};
    red.intensity = 2;
    auto green = Span<game::LightClip>(1.5f, 4, 2, 0);
    green.color = {0, 1, 0, 1};
    green.intensity = 4;
    track->clips = {red, green};
    director->Play();
    PlayTo(1.7);  // red at 0.3, green at 0.1
    EXPECT_NEAR(light->color.r, 0.3, 1e-3);
    EXPECT_NEAR(light->color.g, 0.1, 1e-3);
    EXPECT_NEAR(light->color.b, 0.6, 1e-3);  // what is left of the default
    // The sum is 0.6 + 0.4 + 0.6 = 1.6, the last part being the light's own intensity of 1.
    EXPECT_NEAR(light->intensity, 0.3 * 2 + 0.1 * 4 + 0.6, 1e-3);
    // Crossing at 0.25 and 0.75: nothing of the default.
    track->mixer.ProcessFrame(light, track->behaviours,
                              std::vector<ClipFrame>{{0.25f, 0, true}, {0.75f, 0, true}});
    EXPECT_NEAR(light->color.r, 0.25, 1e-5);
    EXPECT_NEAR(light->color.g, 0.75, 1e-5);
    EXPECT_NEAR(light->color.b, 0, 1e-5);
    // Weights that add up to 1 leave no share for the default: 0.25 * 2 + 0.75 * 4 = 3.5.
    EXPECT_NEAR(light->intensity, 0.5 + 3, 1e-5);
    // Stopping puts back what the light held before playback, even though the mixer has
    // overwritten it many times.
    director->Stop();
    EXPECT_EQ(light->color, (engine::Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(light->intensity, 1);
}

// Colour and size are blended by weight, but text cannot be, so the mixer has to choose one
// string. A lone clip wins at any weight above 0; with two, the heavier wins unless the default's
// share is larger.
TEST_F(CutSceneTracksTest, RichTextFadesItsColourAndSizeButKeepsItsText) {
    auto* label = engine::SceneObject::Create("Title")->AddComponent<engine::RichText>();
    label->text = "default";
    label->fontSize = 20;
    label->color = {0, 0, 0, 1};
    auto track = Add<game::RichTextSwitcherTrack>("Title");
    auto a = Span<game::RichTextSwitcherClip>(0, 1);
    a.text = "A";
    a.fontSize = 40;
    auto b = Span<game::RichTextSwitcherClip>(0, 1);
    // The font size is left at the clip's default, 14 by the sums below.
    b.text = "B";
    track->clips = {a, b};
    director->Play();
    struct Case {
        float wa, wb;
        std::string text;
        int size;
        float red;
    };
    // Sizes add the default's share: the first row is 0.4 * 40 + 0.6 * 20 = 28, the second 0.25 *
    // 40 + 0.75 * 14 = 20.5, and the third 12 + 2.8 + 10 = 24.8, rounded to 25. Red is the sum of
    // the clip weights, as the label's own red is 0.
    const Case cases[] = {
        {0.4f, 0, "A", 28, 0.4f},           // a fade-out alone keeps its text
        {0.25f, 0.75f, "B", 20, 1},         // the heavier of two; 20.5 rounds to even
        {0.3f, 0.2f, "default", 25, 0.5f},  // two that weigh less than what is left
        {0, 0, "default", 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows run on the same label without a reset, so the last one also proves that
        // blending starts from the stored default and not from the row before.
        track->mixer.ProcessFrame(label, track->behaviours,
                                  std::vector<ClipFrame>{{c.wa, 0, true}, {c.wb, 0, true}});
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->fontSize, c.size);
        EXPECT_NEAR(label->color.r, c.red, 1e-5);
    }
    director->Stop();
    EXPECT_EQ(label->text, "default");
    EXPECT_EQ(label->fontSize, 20);
}

TEST_F(CutSceneTracksTest, SimpleClipLogsEveryFrameItPlays) {
    auto track = Add<game::SimpleTrack>();
    // The start counts and the end does not: the frame at 0.8 logs nothing.
    auto clip = Span<game::SimpleClip>(0.5f, 0.8f);
    clip.message = "hello";
    track->clips = {clip};
    // Capture has to begin before playback for the count to be complete.
    testing_support::LogCapture log;
    director->Play();
    PlayTo(1.2);
    int said = 0;
    for (const std::string& m : log.Infos())
        said += m == "hello";
    EXPECT_EQ(said, 3);  // at 0.5, 0.6 and 0.7
}

TEST_F(CutSceneTracksTest, TracksReadFromAFileWithSceneReferences) {
    // One file covers three cases: a bound track with a reference inside a clip, a clip with a
    // field its type does not know, and a track kind that has no playable.
    world.pkg.Write("Timeline/Cut.json", R"({"name": "Cut", "components": [{"kind": "Director",
        "fields": {"duration": 3, "tracks": [
          {"kind": "AICommandTrack", "binding": {"ref": "Enemy"}, "clips": [
            {"start": 0, "end": 0.5, "commandType": 2, "targetUnit": {"ref": "Hero"}}]},
          {"kind": "SimpleTrack", "clips": [{"start": 0, "end": 1, "message": "m", "bogus": 1}]},
          {"kind": "activation", "target": "", "clips": []}]}}]})");
    // The file refers to Enemy and Hero by name, so both are created before it is instantiated.
    auto* platoon = engine::SceneObject::Create("Enemy")->AddComponent<game::Platoon>();
    game::Unit* foe = world.MakeUnit("Foe", false, {0, 0, 0}, "Soldier");
    game::Unit* hero = world.MakeUnit("Hero", true, {3, 0, 0}, "Soldier");
    platoon->units = {foe};
    world.Frames(1);
    testing_support::LogCapture log;
    engine::SceneObject* cut = engine::Templates::Instantiate("Timeline/Cut");
    ASSERT_NE(cut, nullptr);
    bool unknown = false;
    // The unknown field is reported, yet loading goes on: all three tracks are present below.
    for (const std::string& e : log.Errors())
        unknown = unknown || e.find("SimpleClip: unknown field bogus") != std::string::npos;
    EXPECT_TRUE(unknown);
    auto* d = cut->GetComponent<engine::Director>();
    ASSERT_EQ(d->tracks.size(), 3u);
    EXPECT_EQ(d->tracks[0].kind, "AICommandTrack");
    EXPECT_EQ(d->tracks[2].playable, nullptr);
    // The director starts by itself here, and the order clip begins at 0, so one frame is enough
    // to give the order.
    world.Frames(1);
    EXPECT_EQ(foe->state, game::Unit::UnitState::MovingToTarget);
    EXPECT_EQ(foe->targetOfAttack.Get(), hero);
}

}  // namespace
