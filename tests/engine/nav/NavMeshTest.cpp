/*
 * Builds small scenes out of scaled boxes, then checks path queries and walking agents against
 * distances measured in them. The fixture lays a floor and a wall before each test; a test then
 * adds agents, gives them destinations and steps the frame loop itself, so time here is a count of
 * frames and not the clock. Two tests replace that scene with their own. Results are read back
 * from positions, remaining distance, velocity or the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

// A 20 × 20 floor centred on the origin with a wall across the middle (x from -6 to 6 at
// z = 0), built the way a scene would carry them.
class NavMeshTest : public testing::Test {
protected:
    void SetUp() override {
        SceneManager::NewScene("Nav");
        // The floor runs from -10 to 10 in x and z, so the points at 8 used below lie 2 inside its
        // edge.
        floor = Surface("Floor", {0, -1, 0}, {20, 1, 20});
        Surface("Wall", {0, 0, 0}, {12, 3, 1});
    }
    SceneObject* Surface(const std::string& name, Vec3 at, Vec3 scale) {
        auto* o = SceneObject::Create(name);
        o->SetLocalPosition(at);
        o->SetLocalScale(scale);
        o->AddComponent<MeshRenderer>()->mesh = Meshes::Box();
        o->AddComponent<NavMeshSurface>();
        return o;
    }
    NavMeshAgent* Agent(const std::string& name, Vec3 at) {
        auto* o = SceneObject::Create(name);
        o->SetLocalPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    // A frame is 1/60 s of game time, so Frames(60 * 8) is eight seconds of walking however long
    // it takes to run.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            FrameLoop::RunFrame(1.0f / 60);
    }
    SceneObject* floor = nullptr;
};

TEST_F(NavMeshTest, PathGoesRoundTheWall) {
    std::vector<Vec3> corners;
    ASSERT_TRUE(NavWorld::FindPath({0, 0, -5}, {0, 0, 5}, corners));
    // The corners include both ends, so a straight path has two and a third means at least one
    // bend.
    ASSERT_GE(corners.size(), 3u);  // it cannot go straight through
    EXPECT_NEAR(corners.front().z, -5, 0.01);
    EXPECT_NEAR(corners.back().z, 5, 0.01);
    // The straight line is 10. Touching an end of the wall at x = 6 makes each half at least
    // sqrt(5² + 6²), about 7.8, so a true detour is over 15 and clears the bound easily.
    const float length = NavWorld::PathLength({0, 0, -5}, {0, 0, 5});
    EXPECT_GT(length, 10 + 2);  // round an end of the 12 m wall
    // Standing on the wall's top is not reachable from the floor.
    EXPECT_LT(NavWorld::PathLength({0, 0, -5}, {8, 0, -5}), 8.5f);
}

TEST_F(NavMeshTest, AgentStandsOnTheMeshAndWalksToItsDestination) {
    NavMeshAgent* a = Agent("A", {-8, 3, -8});
    Frames(1);
    EXPECT_NEAR(a->sceneObject().position().y, 0, 0.15);  // dropped onto the floor
    ASSERT_TRUE(a->SetDestination({-8, 0, 8}));
    Frames(2);
    // The goal is 16 away along z, and two frames of walking must not use up more than 1 of that.
    EXPECT_GT(a->remainingDistance(), 15);
    EXPECT_GT(a->velocity().Length(), 0.1f);
    Frames(60 * 8);
    EXPECT_LT(Vec3::Distance(a->sceneObject().position(), {-8, 0, 8}), 0.3f);
    EXPECT_LT(a->remainingDistance(), 0.3f);
}

TEST_F(NavMeshTest, StoppedAgentStandsAndResumes) {
    NavMeshAgent* a = Agent("A", {-8, 0, -8});
    a->SetDestination({8, 0, -8});
    Frames(30);
    a->SetStopped(true);
    // The velocity is cleared too, so that no speed left from the walk can carry the agent past
    // the 0.05 allowed below.
    a->SetVelocity({});
    const Vec3 at = a->sceneObject().position();
    Frames(30);
    EXPECT_LT(Vec3::Distance(a->sceneObject().position(), at), 0.05f);
    // No new destination is given: the old one has to survive the stop.
    a->SetStopped(false);
    Frames(60 * 6);
    EXPECT_LT(Vec3::Distance(a->sceneObject().position(), {8, 0, -8}), 0.3f);
}

TEST_F(NavMeshTest, StoppingDistanceEndsTheWalkEarly) {
    NavMeshAgent* a = Agent("A", {-8, 0, -8});
    a->stoppingDistance = 2;
    a->SetDestination({8, 0, -8});
    Frames(60 * 8);
    const float left = Vec3::Distance(a->sceneObject().position(), {8, 0, -8});
    // Without a stopping distance an agent ends within 0.3 of its goal, as in the tests above, so
    // more than 1 left shows that the setting took effect.
    EXPECT_GT(left, 1.0f);  // it slows down from where it stops asking, as a walker does
    EXPECT_LT(left, 2.1f);
}

TEST_F(NavMeshTest, WarpMovesAtOnceAndDropsThePath) {
    NavMeshAgent* a = Agent("A", {-8, 0, -8});
    a->SetDestination({8, 0, -8});
    Frames(5);
    ASSERT_TRUE(a->Warp({5, 0, 5}));
    // Checked before another frame runs: the move and the loss of the path belong to the call
    // itself.
    EXPECT_NEAR(a->sceneObject().position().x, 5, 0.01);
    EXPECT_FALSE(a->hasPath());
    // Half a second of frames would show the agent leaving if the old destination still drove it.
    Frames(30);
    EXPECT_LT(Vec3::Distance(a->sceneObject().position(), {5, 0, 5}), 0.15f);
    EXPECT_FALSE(a->Warp({500, 0, 500}));  // no mesh there
}

TEST_F(NavMeshTest, AgentsAvoidEachOtherAndRepeatExactly) {
    // Each run starts from a new scene without the wall, so nothing left by the first can change
    // the second.
    auto run = [this] {
        SceneManager::NewScene("Nav");
        Surface("Floor", {0, -1, 0}, {20, 1, 20});
        NavMeshAgent* a = Agent("A", {-6, 0, -5});
        NavMeshAgent* b = Agent("B", {6, 0, -5});
        // The two swap places along the same line, so they meet head-on unless one gives way.
        a->SetDestination({6, 0, -5});
        b->SetDestination({-6, 0, -5});
        // Larger than any distance on the floor, whose diagonal is about 28.
        float closest = 100;
        std::vector<float> track;
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            closest = std::min(
                closest, Vec3::Distance(a->sceneObject().position(), b->sceneObject().position()));
            // Both start and end at z = -5, so z records the sidestep.
            track.push_back(a->sceneObject().position().z);
        }
        EXPECT_GT(closest, 0.8f);  // two radii of 0.5, less a little overlap
        return track;
    };
    // The tracks are compared as exact floats with no tolerance, so a tiny difference in any of
    // the 300 frames fails.
    EXPECT_EQ(run(), run());
}

TEST_F(NavMeshTest, SurfaceWithoutWalkableAreaIsAnErrorNamingIt) {
    SceneManager::NewScene("Empty");
    auto* wall = SceneObject::Create("Cliff");
    // The top is 0.01 across, far too small for an agent of radius 0.5 to stand on.
    wall->SetLocalScale({0.01f, 5, 0.01f});
    wall->AddComponent<MeshRenderer>()->mesh = Meshes::Box();
    wall->AddComponent<NavMeshSurface>();
    // Capture starts after the surface is added, so the one error counted below comes from the
    // query.
    testing_support::LogCapture log;
    Vec3 out;
    EXPECT_FALSE(NavWorld::NearestPoint({0, 0, 0}, out));
    ASSERT_EQ(log.Errors().size(), 1u);
    // Finding the text at position 0 makes this a test of how the message starts; what follows it
    // is free to change.
    EXPECT_EQ(
        log.Errors()[0].rfind("navigation mesh of Cliff (SceneObject) has no walkable area", 0), 0u)
        << log.Errors()[0];
}

}  // namespace
