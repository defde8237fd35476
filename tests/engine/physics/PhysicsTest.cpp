/*
 * Casts rays at colliders placed in a fresh scene and checks which are hit, in what order, how far
 * away and with which surface normal. The fixture makes a new scene before each test and resets
 * the frame loop after it, and Add builds an object with one collider on it. The tests change
 * transforms, meshes, trigger flags and active states and cast again straight away, with no frame
 * run in between, so a query has to see the current state.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;

class PhysicsTest : public testing::Test {
protected:
    void SetUp() override { SceneManager::NewScene("Untitled"); }
    void TearDown() override { FrameLoop::Reset(); }

    template <class C>
    C* Add(const char* name, Vec3 pos, int layer) {
        auto* o = SceneObject::Create(name);
        o->SetPosition(pos);
        o->SetLayer(layer);
        return o->AddComponent<C>();
    }
};

TEST_F(PhysicsTest, NearestFirstAndLayerMask) {
    // The distances are 5, 10 and 7 in order of creation, so nearest-first results can't come from
    // creation order.
    Add<BoxCollider>("near", {0, 0, 5}, 18);
    Add<SphereCollider>("far", {0, 0, 10}, 18);
    Add<BoxCollider>("other", {0, 0, 7}, 20);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    struct Case {
        uint32_t mask;
        float maxDistance;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {kAllLayers, 100, {"near", "other", "far"}},
        {1u << 18, 100, {"near", "far"}},
        {1u << 20, 100, {"other"}},
        {1u << 18, 6, {"near"}},
        {1u << 3, 100, {}},
    };
    for (const auto& c : cases) {
        RaycastHit hits[10];
        const int n = Physics::RaycastNonAlloc(ray, hits, c.maxDistance, c.mask);
        std::vector<std::string> got;
        for (int i = 0; i < n; ++i)
            got.push_back(hits[i].object()->name());
        EXPECT_EQ(got, c.want) << c.mask;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, 1u << 18));
    // The box is centred at 5 and reaches half a unit towards the ray: 5 - 0.5 = 4.5.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.normal, (Vec3{0, 0, -1}));
    RaycastHit two[1];  // a full array keeps the nearest
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, two, 100), 1);
    EXPECT_EQ(two[0].object()->name(), "near");
}

TEST_F(PhysicsTest, ShapesFollowTheTransform) {
    auto* box = Add<BoxCollider>("box", {10, 0, 0}, 0);
    box->size = {2, 2, 2};
    box->sceneObject().SetLocalScale({2, 1, 1});
    box->sceneObject().SetLocalEulerAngles({0, 90, 0});  // the long axis now along z
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({10, 0, -10}, {0, 0, 1}), hit));
    // Size 2 scaled by 2 gives a half length of 2 along the turned axis: 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));
    // Across that axis the half length stays 1: 10 - 1 = 9.
    EXPECT_NEAR(hit.distance, 9, 1e-4f);

    auto* mesh = Add<MeshCollider>("mesh", {0, 30, 0}, 0);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 40, 0}, {0, -1, 0}), hit));  // no mesh yet
    mesh->sceneObject().AddComponent<MeshRenderer>()->mesh = Meshes::Load("#Box");
    ASSERT_TRUE(Physics::Raycast(Ray({0, 40, 0}, {0, -1, 0}), hit));
    // The top is at 30 + 1 = 31, so the ray from 40 travels 9.
    EXPECT_NEAR(hit.distance, 9, 1e-4f);  // the box stands on its object's origin, 1 high
    EXPECT_EQ(hit.object(), &mesh->sceneObject());
}

TEST_F(PhysicsTest, InsideStartsTriggersAndGoneColliders) {
    auto* s = Add<SphereCollider>("s", {0, 0, 0}, 0);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));  // starts inside
    s->isTrigger = true;
    EXPECT_TRUE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit));
    // Triggers are hit by default; the last argument, false, leaves them out.
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit, 100, kAllLayers, false));
    s->sceneObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit));
    s->sceneObject().SetActive(true);
    // Fills the hit again after the misses, so that it refers to a live collider until the object
    // is destroyed below.
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit));
    DestroyImmediate(&s->sceneObject());
    EXPECT_EQ(hit.object(), nullptr);  // the hit's reference reads as null
    EXPECT_EQ(Physics::ColliderCount(), 0);
}

}  // namespace
