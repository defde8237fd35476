/*
 * Plays guide talks written as CSV rows inside a running hex game, and checks the steps, the
 * actors, their name tags and the revealed text. The base fixture writes the tables, fires the
 * event named by EventId(), runs some frames and only then looks for the controller the event
 * brought up. Derived fixtures choose another talk, or add rows, by overriding two virtual
 * methods. The final test needs no game: it builds a canvas, steps the typewriter by hand and
 * compares glyph positions.
 */
#include "game/ui/GuideTalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDraw.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/events/GridEventMgr.h"
#include "game/ui/GuideTalkActor.h"
#include "game/ui/GuideTalkController.h"
#include "game/ui/GuideTalkText.h"
#include "support/GuideTalkPackage.h"
#include "support/HexWorld.h"
#include "support/LogCapture.h"

namespace {

using engine::SceneObject;
using game::GuideTalkActor;
using game::GuideTalkController;

// Talk 5: actor 1 moves in (layer 3), speaks; actor 2 appears and speaks; actor 1 again.
// Talk 6: actor 1 glides in for half a second and speaks at once.
class GuideTalkTest : public testing::Test {
protected:
    void SetUp() override {
        world.Map("0,0,1,0,0,,\n");
        world.GridRes("1,,,,,,,,,,,,\n");
        testing_support::WriteGuideTalkTemplates(world.pkg);
        // Ties each event id to its talk, so the id a fixture returns decides which rows are
        // played.
        Table("GuideConfig/聊天事件表_TalkEventConfig", "EventId,TalkId,EndEvents",
              "int,int,string", "110005,5,\n110006,6,\n110007,7,\n");
        // In Move the first number is the target x and the third the time of the glide: 500 is the
        // half second of talk 6, while 0 puts the actor in place at once.
        Table("GuideConfig/聊天表_TalkConfig",
              "TalkId,StepIndex,ActorId,LayerIndex,ResPath,NameTagResPath,Move,TalkContent,"
              "AudioPath",
              "int,int,int,int,string,string,string,string,string",
              "5,1,1,3,UI/Guide,UI/GuideTag,10|20|0|0,,\n"
              "5,2,1,0,,,,一,\n"
              "5,3,2,0,UI/Player,UI/GuideTag,,二,\n"
              "5,4,1,0,,,,三,\n"
              "6,1,1,0,UI/Guide,UI/GuideTag,-300|0|500|0,,\n"
              "6,2,1,0,,,,一,\n" +
                  MoreSteps());
        // The canvas and its PanelRoot are made while the world starts, so they exist before the
        // event asks for the dialogue.
        world.Start([](game::HexGameStarter&) {
            auto* root = SceneObject::Create("UIRoot");
            root->AddComponent<engine::Canvas>();
            SceneObject::Create("PanelRoot", root);
        });
        // SetUp runs after construction, so this call reaches the override of a derived fixture.
        game::GridEventMgr::GetInstance().DoEvent({0, 0}, EventId());
        Frames(20);  // the curtain, then the first line revealed
        talk = engine::SceneManager::FindObjectOfType<GuideTalkController>();
    }
    virtual int EventId() const { return 110005; }
    virtual std::string MoreSteps() const { return ""; }
    // Writes four header lines ahead of the rows: a note, the column names twice, and the types.
    void Table(const std::string& path, const std::string& names, const std::string& types,
               const std::string& rows) {
        world.pkg.Write("CsvConfig/" + path + ".csv",
                        "note\n" + names + "\n" + names + "\n" + types + "\n" + rows);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::FrameLoop::RunFrame(1.0f / 60);
    }
    // The map lookup throws for an actor that has not come on yet, so callers check first where
    // that can happen.
    GuideTalkActor* Actor(int id) { return talk->ActorMap.at(id).Get(); }
    void Tap() {
        // Calls the handler directly; no pointer position or hit test takes part.
        talk->talkText->HandleClick();
        Frames(30);  // highlight animations (0.2 s) and the next line
    }

    testing_support::HexWorld world;
    GuideTalkController* talk = nullptr;
};

TEST_F(GuideTalkTest, SpeakersAreHighlightedWithTheirNameTagsInTurn) {
    ASSERT_NE(talk, nullptr);
    GuideTalkActor* first = Actor(1);
    EXPECT_EQ(first->sceneObject().localPosition().x, 10);  // the move step, at once
    EXPECT_EQ(first->SiblingIndexCache, 3);
    struct Expect {
        int step;
        int speaker;
        bool firstLit, secondLit;
        bool firstTag, secondTag;
    };
    // The first row is step 2, because step 1 is a move and goes on by itself.
    const Expect steps[] = {
        {2, 1, true, false, true, false},
        {3, 2, false, true, false, true},
        {4, 1, true, false, true, false},
    };
    for (const Expect& e : steps) {
        SCOPED_TRACE(e.step);
        // The fixture has already brought the talk to step 2; only the later rows need a tap.
        if (e.step > 2) Tap();
        EXPECT_EQ(talk->StepIndex, e.step);
        EXPECT_EQ(talk->CurrentActor->ActorId, e.speaker);
        EXPECT_EQ(Actor(1)->isHighlight, e.firstLit);
        EXPECT_EQ(Actor(1)->NameTag->sceneObject().activeSelf(), e.firstTag);
        // Actor 2 enters the map at step 3, so in the first row its expectations are not looked
        // at.
        if (talk->ActorMap.count(2)) {
            EXPECT_EQ(Actor(2)->isHighlight, e.secondLit);
            EXPECT_EQ(Actor(2)->NameTag->sceneObject().activeSelf(), e.secondTag);
            EXPECT_EQ(Actor(2)->NameTag->sceneObject().name(), "名字2");
        }
    }
    // Un-highlighted: the template's normal scale and tint (0.9, grey by default).
    EXPECT_FLOAT_EQ(Actor(2)->ImageActor->sceneObject().localScale().x, 0.9f);
    EXPECT_FLOAT_EQ(Actor(2)->ImageActor->color.r, 0.5f);
    EXPECT_FLOAT_EQ(Actor(1)->ImageActor->color.r, 1);
    EXPECT_EQ(Actor(1)->sceneObject().name(), "Actor1");
}

TEST_F(GuideTalkTest, MissingSpriteIsReportedAndTheDialogueGoesOn) {
    // Made after SetUp, so only errors from here on are counted.
    testing_support::LogCapture log;
    Actor(1)->UpdateActorImage("UI/Nothing");
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("UI/Nothing"), std::string::npos);
    Tap();
    EXPECT_EQ(talk->StepIndex, 3);
}

class GuideTalkMoveTest : public GuideTalkTest {
protected:
    int EventId() const override { return 110006; }
};

// The line starts while the portrait is still on its way: the tag follows it and ends up
// over where it stops, at the controller's height.
TEST_F(GuideTalkMoveTest, NameTagLandsOverThePortraitWhenItsMoveEnds) {
    ASSERT_NE(talk, nullptr);
    GuideTalkActor* guide = Actor(1);
    ASSERT_TRUE(guide->NameTag && guide->NameTag->sceneObject().activeSelf());
    EXPECT_EQ(talk->StepIndex, 2);
    // Reads the position anew on each call, since the tag moves between the checks.
    const auto tagX = [&] { return guide->NameTag->sceneObject().localPosition().x; };
    const float midway = guide->sceneObject().localPosition().x;
    // The glide takes 0.5 s and the fixture has run 20 frames, a third of a second, so the
    // portrait must be between its start at 0 and its end at -300.
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -300);
    // The tag stands 40 to the left of the portrait throughout, hence -340 at the end.
    EXPECT_FLOAT_EQ(tagX(), midway - 40);
    // Forty frames are about 0.67 s, more than the whole glide needs.
    Frames(40);
    EXPECT_FLOAT_EQ(guide->sceneObject().localPosition().x, -300);
    EXPECT_FLOAT_EQ(tagX(), -340);
    EXPECT_FLOAT_EQ(guide->NameTag->sceneObject().localPosition().y, 5);
}

// Talk 7: 200000 moves without a duration or a delay, then a line. Each move goes on to
// the next step at once; the chain must not grow the stack.
class GuideTalkChainTest : public GuideTalkTest {
protected:
    int EventId() const override { return 110007; }
    std::string MoreSteps() const override {
        std::string rows;
        // Steps count from 1, so the moves fill 1 to 200000 and the line is step 200001.
        for (int i = 1; i <= kMoves; ++i)
            rows += "7," + std::to_string(i) + ",1,0,UI/Guide,,1|0|0|0,,\n";
        return rows + "7," + std::to_string(kMoves + 1) + ",1,0,,,,到了,\n";
    }
    static constexpr int kMoves = 200000;
};

TEST_F(GuideTalkChainTest, ALongChainOfInstantMovesReachesItsLine) {
    ASSERT_NE(talk, nullptr);
    // Reached within the frames run by SetUp, far fewer than there are moves, so a move costs no
    // frame of its own.
    EXPECT_EQ(talk->StepIndex, kMoves + 1);
    EXPECT_FLOAT_EQ(Actor(1)->sceneObject().localPosition().x, 1);
}

// A centred line revealed character by character: each glyph appears where the finished
// line has it, so the line does not grow from its middle; the dump's text is what shows.
TEST(GuideTalkTextTest, ACentredLineGrowsInPlace) {
    engine::SceneManager::NewScene("Untitled");
    engine::Input::SetScreenSize({1000, 500});
    auto* root = SceneObject::Create("UIRoot");
    root->AddComponent<engine::Canvas>()->referenceResolution = {1000, 500};
    auto* box = SceneObject::Create("TextBox", root);
    box->AddComponent<engine::RectTransform>()->sizeDelta = {600, 100};
    auto* label = box->AddComponent<engine::Text>();
    label->alignment = engine::TextAnchor::MiddleCenter;
    auto* typewriter = box->AddComponent<game::GuideTalkText>();
    typewriter->ContextText = label;
    typewriter->SpreadSpeed = 0.1f;
    // Collects the x of every vertex in draw order, so two results can be compared glyph by glyph.
    const auto glyphXs = [] {
        engine::DrawList2D list;
        engine::DrawCanvases(list);
        std::vector<float> xs;
        for (int b = 0; b < list.batchCount(); ++b)
            for (const engine::Vertex& v : list.batch(b).mesh.vertices)
                xs.push_back(v.position.x);
        return xs;
    };
    typewriter->StartTalk("点一下发光的云朵");
    // At 0.1 s a character, 0.35 s reveals three.
    typewriter->Step(0.35f);
    EXPECT_EQ(label->ShownPlainText(), "点一下");
    const std::vector<float> early = glyphXs();
    typewriter->Step(1);
    ASSERT_TRUE(typewriter->complete());
    const std::vector<float> whole = glyphXs();
    // Each glyph has four vertices: 3 shown early, 8 in the full line. Both sizes are asserted
    // first because std::equal reads as many values from the second list as the first one holds.
    ASSERT_EQ(early.size(), 3u * 4);
    ASSERT_EQ(whole.size(), 8u * 4);
    EXPECT_TRUE(std::equal(early.begin(), early.end(), whole.begin()));
    // There is no fixture here to clean up after the frame loop's state.
    engine::FrameLoop::Reset();
}

}  // namespace
