/*
 * Covers units and platoons: how units start from a template, find enemies, fight, die and obey
 * orders, and how a platoon spreads its members and keeps its list. Templates are written first,
 * then units are made from them and a frame is run so that they start. After that, tests either
 * call a unit directly or let seconds pass while it searches, walks and attacks by itself. A death
 * is followed through the platoon, the selection and the scene object, since parts of the unit
 * disappear at different times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/fight/GameManager.h"
#include "game/fight/Platoon.h"
#include "game/fight/Unit.h"
#include "support/FightWorld.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec3;
using game::AICommand;
using game::Unit;
using State = Unit::UnitState;
using Type = AICommand::CommandType;

class UnitTest : public testing::Test {
protected:
    void SetUp() override {
        // This template sets no guard distance, so soldiers keep the default of 5 and attack
        // hostiles that near on their own.
        world.Template("Soldier", "\"faction\": 0");
        // A target that stands still: it never looks for anyone.
        world.Template("Dummy", "\"faction\": 1, \"guardDistance\": 0");
    }
    testing_support::FightWorld world;
};

TEST_F(UnitTest, StartsGuardingWithItsOwnCopyAndAVariedPace) {
    engine::Random::Seed(3);
    std::vector<float> speeds;
    // The speed is read before any frame runs, so the variation has to be applied while the unit
    // is being made.
    for (int i = 0; i < 20; ++i)
        speeds.push_back(
            world.MakeUnit("U" + std::to_string(i), true, {0, 0, 0}, "Soldier")->agent->speed);
    world.Frames(1);
    bool varied = false;
    for (float s : speeds) {
        // The pace may differ by 15 percent from 3.5, which gives a range of 2.975 to 4.025.
        EXPECT_GE(s, 3.5f * 0.85f);
        EXPECT_LE(s, 3.5f * 1.15f);
        varied = varied || s != speeds[0];
    }
    EXPECT_TRUE(varied);
    Unit* u = game::Unit::UnitsTagged("Locals").front();
    EXPECT_EQ(u->state, State::Guarding);
    EXPECT_EQ(u->template_.health, 10);
    // Nothing has selected the unit, so its circle is drawn faintly.
    EXPECT_FLOAT_EQ(
        u->sceneObject().Find("SelectionCircle")->GetComponent<engine::MeshRenderer>()->tint.a,
        0.3f);
}

TEST_F(UnitTest, MissingTemplateIsAnErrorNamingTheUnitAndKeepsTheDefaults) {
    testing_support::LogCapture log;
    Unit* u = world.MakeUnit("Lost", true, {0, 0, 0}, "Nowhere");
    world.Frames(1);
    bool named = false;
    // The message is searched for among all errors, since it may not be the only one logged.
    for (const std::string& e : log.Errors())
        named = named || e.find("Unit Lost (SceneObject) has no unit template \"Units/Nowhere\"") !=
                             std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(u->template_.health, 10);
    EXPECT_FLOAT_EQ(u->template_.guardDistance, 5);
}

TEST_F(UnitTest, GuardingAttacksTheNearestHostileWithinReach) {
    struct Case {
        float distance;
        bool attacks;
    };
    // The reach includes its limit: a foe at exactly 5 is attacked, one at 5.1 is not.
    for (const Case c : {Case{5.0f, true}, Case{5.1f, false}, Case{3, true}}) {
        SCOPED_TRACE(c.distance);
        world.Template("Guard", "\"guardDistance\": 5");
        Unit* guard = world.MakeUnit("G", true, {0, 0, 0}, "Guard");
        Unit* foe = world.MakeUnit("F", false, {c.distance, 0, 0}, "Dummy");
        world.Frames(1);
        foe->Stop();
        world.Seconds(1.1f);  // the first search comes once a second has passed
        EXPECT_EQ(guard->targetOfAttack.Get(), c.attacks ? foe : nullptr);
        EXPECT_EQ(guard->state == State::Guarding, !c.attacks);
        // Both are removed so that the next case's guard finds no one but its own foe.
        engine::DestroyImmediate(&guard->sceneObject());
        engine::DestroyImmediate(&foe->sceneObject());
    }
}

TEST_F(UnitTest, NearestOfSeveralAndTheDeadAreSkipped) {
    Unit* guard = world.MakeUnit("G", true, {0, 0, 0}, "Soldier");
    Unit* far = world.MakeUnit("Far", false, {4, 0, 0}, "Dummy");
    Unit* near = world.MakeUnit("Near", false, {0, 0, 2}, "Dummy");
    world.Frames(1);
    EXPECT_EQ(guard->GetNearestHostileUnit(), near);
    // The state is set directly instead of calling Die, so the unit keeps its place in the scene
    // and has to be skipped for its state alone.
    near->state = State::Dead;
    EXPECT_EQ(guard->GetNearestHostileUnit(), far);
    // Dead units are passed over during the search but stay in the list.
    EXPECT_EQ(guard->hostiles.size(), 2u);
}

TEST_F(UnitTest, DamageIsTruncatedAndHealthStopsAtZero) {
    // A power of 2.9 takes off 2: health goes from 3 to 1, and the second hit stops at 0 instead
    // of -1.
    world.Template("Spear", "\"attackPower\": 2.9");
    world.Template("Weak", "\"faction\": 1, \"health\": 3, \"guardDistance\": 0");
    Unit* a = world.MakeUnit("A", true, {0, 0, 0}, "Spear");
    Unit* b = world.MakeUnit("B", false, {0.8f, 0, 0}, "Weak");
    world.Frames(1);
    int died = 0;
    // Counts the notices of death, which must come once even though another attack follows.
    b->OnDie.AddListener([&](Unit*) { ++died; });
    a->targetOfAttack = b;
    // Called directly, so the hit needs no animation or waiting; it lands on targetOfAttack.
    a->Damage();
    EXPECT_EQ(b->template_.health, 1);
    EXPECT_EQ(b->state, State::Guarding);
    a->Damage();
    EXPECT_EQ(b->template_.health, 0);
    EXPECT_EQ(b->state, State::Dead);
    b->SufferAttack(5);  // nothing happens to the dead
    EXPECT_EQ(b->template_.health, 0);
    EXPECT_EQ(died, 1);
}

TEST_F(UnitTest, DyingLeavesTheFightAndTheBodyLies) {
    Unit* u = world.MakeUnit("U", true, {0, 0, 0}, "Soldier");
    auto* gmObject = engine::SceneObject::Create("GameManager");
    auto* gm = gmObject->AddComponent<game::GameManager>();
    auto* platoon = engine::SceneObject::Create("P")->AddComponent<game::Platoon>();
    world.Frames(1);
    platoon->AddUnit(u);
    gm->AddToSelection(u, true);
    // The scene object outlives the unit component. These references are taken before the death
    // because u can no longer be used once the next frame has ended.
    engine::SceneObject& o = u->sceneObject();
    const engine::Ref<engine::Animator> animator(u->animator.Get());
    const engine::Ref<Unit> ref(u);
    u->ExecuteCommand(AICommand(Type::Die));
    EXPECT_EQ(o.tag, "Untagged");
    EXPECT_EQ(o.layer(), 0);
    EXPECT_EQ(o.Find("SelectionCircle"), nullptr);
    EXPECT_EQ(o.GetComponent<engine::NavMeshAgent>(), nullptr);
    EXPECT_EQ(o.GetComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(animator->currentState(), "death");
    // The unit has left both lists as soon as the order returns, with no frame in between.
    EXPECT_TRUE(platoon->units.empty());
    EXPECT_EQ(gm->GetSelectionLength(), 0);
    EXPECT_TRUE(platoon->CheckIfAllDead());
    world.Frames(1);
    EXPECT_FALSE(ref);  // the unit component goes at the end of the frame
    // The animator outlasts the component by more than 3.5 s and is gone a second later, while the
    // object itself stays in the scene.
    world.Seconds(3.5f);
    EXPECT_TRUE(animator);
    world.Seconds(1);
    EXPECT_FALSE(animator);
    EXPECT_NE(engine::SceneManager::Find("U"), nullptr);
}

TEST_F(UnitTest, OrdersSwitchStatesAndTheDeadIgnoreThem) {
    // At (6, 6) the foe is about 8.5 away, outside the guard distance of 5, so a unit turns to it
    // only when ordered.
    Unit* foe = world.MakeUnit("F", false, {6, 0, 6}, "Dummy");
    struct Case {
        AICommand command;
        State state;
    };
    // An attack order without a target falls back to guarding. The cast is needed because a bare
    // null would not tell the constructor which kind of argument is meant.
    const Case cases[] = {
        {AICommand(Type::GoToAndIdle, Vec3{5, 0, 0}), State::MovingToSpotIdle},
        {AICommand(Type::GoToAndGuard, Vec3{5, 0, 0}), State::MovingToSpotGuard},
        {AICommand(Type::AttackTarget, foe), State::MovingToTarget},
        {AICommand(Type::AttackTarget, static_cast<Unit*>(nullptr)), State::Guarding},
        {AICommand(Type::Stop), State::Idle},
        {AICommand(Type::Die), State::Dead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AICommand::TypeName(c.command.commandType));
        // Each case gets a new unit, since a dead one would ignore the orders that follow.
        Unit* u = world.MakeUnit("U", true, {0, 0, 0}, "Soldier");
        world.Frames(1);
        u->ExecuteCommand(c.command);
        EXPECT_EQ(u->state, c.state);
        EXPECT_FALSE(u->isReady);
        // No frame has run since the order, so u is still valid here even after Die.
        u->ExecuteCommand(AICommand(Type::Stop));
        EXPECT_EQ(u->state, c.state == State::Dead ? State::Dead : State::Idle);
        engine::DestroyImmediate(&u->sceneObject());
    }
}

TEST_F(UnitTest, WalkingToASpotEndsIdleOrGuarding) {
    Unit* idle = world.MakeUnit("I", true, {-5, 0, 0}, "Soldier");
    Unit* guard = world.MakeUnit("G", true, {-5, 0, 4}, "Soldier");
    world.Frames(1);
    idle->GoToAndIdle({5, 0, 0});
    guard->GoToAndGuard({5, 0, 4});
    // The walk is 10 units long; at the slowest pace of 2.975 it takes about 3.4 s, so five
    // seconds are enough.
    world.Seconds(5);
    EXPECT_EQ(idle->state, State::Idle);
    EXPECT_EQ(guard->state, State::Guarding);
    EXPECT_LT(Vec3::Distance(idle->sceneObject().position(), {5, 0.1f, 0}), 0.3f);
}

TEST_F(UnitTest, AttackerChasesKillsAndGuardsAgain) {
    engine::Random::Seed(5);
    world.Template("Tough", "\"faction\": 1, \"health\": 10, \"guardDistance\": 0");
    Unit* a = world.MakeUnit("A", true, {0, 0, 0}, "Soldier");
    Unit* b = world.MakeUnit("B", false, {4, 0, 0}, "Tough");
    world.Frames(1);
    b->Stop();
    // The first search comes after one second, so by now the attacker has its target and is on the
    // way.
    world.Seconds(1.2f);
    EXPECT_EQ(a->state, State::MovingToTarget);
    world.Seconds(1.5f);
    EXPECT_EQ(a->state, State::Attacking);
    EXPECT_LT(Vec3::Distance(a->sceneObject().position(), b->sceneObject().position()), 1.1f);
    // The attack animation is chosen at random, so any one of the three triggers will do.
    EXPECT_TRUE(a->animator->GetTrigger("DoAttack") || a->animator->GetTrigger("DoAttack1") ||
                a->animator->GetTrigger("Hit"));
    // The target walks off: the attacker chases it again.
    const engine::Ref<Unit> target(b);
    // This is at least 8.9 away from the attacker, well past its guard distance: a target once
    // taken is chased beyond it.
    b->agent->Warp({-6, 0, 6});
    world.Seconds(1.1f);
    EXPECT_EQ(a->state, State::MovingToTarget);
    world.Seconds(15);
    EXPECT_FALSE(target);  // five hits of 2 killed it
    EXPECT_EQ(a->state, State::Guarding);
    EXPECT_EQ(a->targetOfAttack.Get(), nullptr);
}

TEST_F(UnitTest, FormationSlotsOnTheCircle) {
    auto* platoon = engine::SceneObject::Create("P")->AddComponent<game::Platoon>();
    for (int i = 0; i < 4; ++i)
        platoon->AddUnit(world.MakeUnit("U" + std::to_string(i), true, {0, 0, 0}, "Soldier"));
    const std::vector<Vec3> slots = platoon->GetFormationPositions({10, 0, 10});
    // Slot i lies at angle i * 360 / 4 on a circle of radius 1: for i = 1 that is 90 degrees, so
    // (10 + 0, 10 + 1).
    const Vec3 expected[] = {{11, 0, 10}, {10, 0, 11}, {9, 0, 10}, {10, 0, 9}};
    ASSERT_EQ(slots.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(slots[i].x, expected[i].x, 1e-5);
        EXPECT_NEAR(slots[i].z, expected[i].z, 1e-5);
    }
    EXPECT_EQ(platoon->tempPositions.size(), 4u);
    world.Frames(1);
    platoon->ExecuteCommand(AICommand(Type::GoToAndGuard, Vec3{10, 0, 10}));
    // Slots are handed out in list order, unit i taking slot i.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(platoon->units[i]->agent->destination().x, expected[i].x, 1e-5);
}

// A lone unit must not be pushed onto the circle, which would send it to x = 4 instead of 3.
TEST_F(UnitTest, APlatoonOfOneGoesToThePointItself) {
    auto* platoon = engine::SceneObject::Create("P")->AddComponent<game::Platoon>();
    platoon->AddUnit(world.MakeUnit("U", true, {0, 0, 0}, "Soldier"));
    world.Frames(1);
    platoon->ExecuteCommand(AICommand(Type::GoToAndIdle, Vec3{3, 0, 2}));
    EXPECT_EQ(platoon->units[0]->agent->destination(), (Vec3{3, 0, 2}));
}

TEST_F(UnitTest, PlatoonListKeepingAndDeaths) {
    auto* platoon = engine::SceneObject::Create("P")->AddComponent<game::Platoon>();
    Unit* a = world.MakeUnit("A", true, {0, 0, 0}, "Soldier");
    Unit* b = world.MakeUnit("B", true, {2, 0, 0}, "Soldier");
    Unit* c = world.MakeUnit("C", true, {4, 0, 0}, "Soldier");
    platoon->units = {a, b};  // as a scene file lists them: subscribed when it starts
    // The return value is the platoon's new size, not the number of units added.
    EXPECT_EQ(platoon->AddUnits({c}), 3);
    EXPECT_TRUE(platoon->CheckIfAllDead() == false);
    world.Frames(1);
    // Removal also ends the platoon's interest in the unit, so its later death must leave the list
    // alone. A second removal reports false.
    EXPECT_TRUE(platoon->RemoveUnit(c));
    EXPECT_FALSE(platoon->RemoveUnit(c));
    c->Die();  // no longer listed: nothing changes
    EXPECT_EQ(platoon->units.size(), 2u);
    // Units listed directly, without AddUnit, must drop out on death just the same.
    a->Die();
    b->Die();
    EXPECT_TRUE(platoon->units.empty());
    EXPECT_TRUE(platoon->CheckIfAllDead());
    // One position for an empty platoon: the call must not reach for a unit that is not there.
    platoon->SetPositions({{1, 0, 1}});  // nothing left to move
}

}  // namespace
