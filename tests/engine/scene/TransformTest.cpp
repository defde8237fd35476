/*
 * Checks the placement maths of scene objects: world matrices and their caching, world setters,
 * reparenting, looking and turning. The fixture builds a chain of objects from a list of local
 * placements and can multiply the same placements as plain matrices, which gives an expected
 * result that does not depend on the objects. Other expected values are simple enough to work out
 * by hand. Unequal scales above a rotated child can produce a shear, which no single position,
 * rotation and scale can express, so world matrices and world rotations are checked separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Mat4.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "support/MathTestUtil.h"

namespace {

using namespace engine;
using testutil::Near;
using testutil::SameRotation;

// The constructor arguments all have defaults, so a brace list may leave out trailing parts: {{1,
// 0, 0}} is a pure move, and {} places an object exactly on its parent.
struct Local {
    Local(Vec3 p = {}, Vec3 e = {}, Vec3 s = Vec3::One()) : position(p), euler(e), scale(s) {}
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
    Mat4 Matrix() const { return Mat4::TRS(position, Quat::Euler(euler), scale); }
};

class TransformTest : public testing::Test {
protected:
    void SetUp() override { SceneManager::NewScene("Untitled"); }
    void TearDown() override { FrameLoop::Reset(); }

    // A chain root -> ... -> leaf with these local placements; returns every link.
    static std::vector<SceneObject*> Chain(const std::vector<Local>& links) {
        std::vector<SceneObject*> out;
        for (const Local& l : links) {
            // The first link becomes a root; each later one hangs under the link before it, so the
            // last element is the leaf.
            out.push_back(SceneObject::Create("n", out.empty() ? nullptr : out.back()));
            Place(out.back(), l);
        }
        return out;
    }
    static void Place(SceneObject* o, const Local& l) {
        o->SetLocalPosition(l.position);
        o->SetLocalEulerAngles(l.euler);
        o->SetLocalScale(l.scale);
    }
    // Multiplies from root to leaf with each new matrix on the right, so a point is placed by the
    // leaf first and by the root last. The product starts from a default Mat4, which has to be the
    // identity for this to hold.
    static Mat4 Compose(const std::vector<Local>& links) {
        Mat4 m;
        for (const Local& l : links)
            m = m * l.Matrix();
        return m;
    }
};

TEST_F(TransformTest, WorldMatchesPlainMatrixComposition) {
    struct Case {
        const char* name;
        std::vector<Local> links;
    };
    const Case cases[] = {
        {"root only", {{{1, 2, 3}, {10, 20, 30}, {2, 3, 4}}}},
        {"uniform scale, rotated child",
         {{{5, 0, 0}, {0, 90, 0}, {2, 2, 2}}, {{1, 0, 0}, {0, 0, 45}}}},
        {"non-uniform parent, rotated child",
         {{{0, 0, 0}, {0, 0, 0}, {2, 1, 1}}, {{0, 0, 0}, {0, 0, 90}}, {{1, 0, 0}, {0, 0, 0}}}},
        {"non-uniform and rotated at every level",
         {{{1, -2, 3}, {15, 30, 45}, {1, 2, 3}},
          {{0.5f, 1, -1}, {-20, 70, 5}, {3, 0.5f, 1}},
          {{2, 2, 2}, {45, 0, 45}, {0.25f, 1, 2}},
          {{-1, 0, 4}, {0, -90, 10}, {1, 1, 1}}}},
        {"mirrored", {{{0, 1, 0}, {0, 30, 0}, {-1, 1, 1}}, {{2, 0, 1}, {0, 0, 20}, {1, 2, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chain = Chain(c.links);
        SceneObject* leaf = chain.back();
        const Mat4 want = Compose(c.links);
        EXPECT_TRUE(Near(leaf->localToWorldMatrix(), want));
        EXPECT_TRUE(Near(leaf->position(), want.Translation()));
        // The product can only be the identity if the matrix has an inverse, so no placement in
        // the table may have a zero scale.
        EXPECT_TRUE(Near(leaf->worldToLocalMatrix() * want, Mat4::Identity()));
        // The world rotation is the product of the links' rotations alone; scale takes no part in
        // it, not even the mirroring -1.
        Quat rot;
        for (const Local& l : c.links)
            rot = rot * Quat::Euler(l.euler);
        EXPECT_TRUE(SameRotation(leaf->rotation(), rot));
        for (const Vec3 p : {Vec3{1, 0, 0}, Vec3{-2, 3, 0.5f}}) {
            EXPECT_TRUE(Near(leaf->TransformPoint(p), want.MultiplyPoint3x4(p)));
            EXPECT_TRUE(Near(leaf->InverseTransformPoint(leaf->TransformPoint(p)), p));
            EXPECT_TRUE(Near(leaf->TransformVector(p), want.MultiplyVector(p)));
        }
    }
}

TEST_F(TransformTest, RotatedChildOfStretchedParentIsNotStretchedTwice) {
    // Stretched along x, then turned 90 degrees: the child's x axis runs along world y,
    // which the stretch does not touch.
    const auto chain =
        Chain({{{0, 0, 0}, {0, 0, 0}, {2, 1, 1}}, {{0, 0, 0}, {0, 0, 90}}, {{1, 0, 0}}});
    // (1, 0, 0) turned by 90 degrees about z is (0, 1, 0), and doubling x leaves it there.
    EXPECT_TRUE(Near(chain[2]->position(), {0, 1, 0}));
    // (0, 1, 0) turns to (-1, 0, 0), which the stretch then doubles to -2.
    EXPECT_TRUE(Near(chain[1]->TransformPoint({0, 1, 0}), {-2, 0, 0}));
    // The child's y axis lies along world x, so the factor 2 shows up in y.
    EXPECT_TRUE(Near(chain[1]->lossyScale(), {1, 2, 1}));
}

TEST_F(TransformTest, CachedWorldFollowsEveryChangeAbove) {
    // This list is kept in step with the changes made to the chain, so check can recompute the
    // leaf's matrix from scratch and expose a stale cached one.
    std::vector<Local> links = {{{1, 0, 0}, {0, 30, 0}, {2, 1, 1}},
                                {{0, 1, 0}, {10, 0, 0}},
                                {{0, 0, 1}, {0, 0, 20}, {1, 3, 1}}};
    const auto chain = Chain(links);
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(Near(chain[2]->localToWorldMatrix(), Compose(links)));
    };
    check("built");
    links[0].position = {5, 5, 5};
    chain[0]->SetLocalPosition(links[0].position);
    check("root moved");
    links[0].euler = {0, 0, 60};
    chain[0]->SetLocalEulerAngles(links[0].euler);
    (void)chain[1]->position();  // the middle is read alone, the leaf stays stale
    // The read above brought the middle up to date but not the leaf. Changing the middle now must
    // still reach the leaf, even though the leaf was already out of date.
    links[1].scale = {0.5f, 2, 1};
    chain[1]->SetLocalScale(links[1].scale);
    check("root turned, middle read, then scaled");
    links[2].position = {3, 0, 0};
    chain[2]->SetLocalPosition(links[2].position);
    check("leaf moved");

    // A child added under a parent that is already dirty, then moved with it.
    chain[0]->SetLocalPosition({0, 0, 0});
    // This object has no entry in links, so its expected position is the product of the first two
    // matrices applied to its local offset (1, 0, 0).
    auto* late = SceneObject::Create("late", chain[1]);
    late->SetLocalPosition({1, 0, 0});
    links[0].position = {0, 0, 0};
    EXPECT_TRUE(Near(late->position(), Compose({links[0], links[1]}).MultiplyPoint3x4({1, 0, 0})));
    // The previous check read the world position of late and so refreshed it; this move of the
    // root has to invalidate it again, two levels down.
    chain[0]->SetLocalPosition({0, -7, 0});
    links[0].position = {0, -7, 0};
    EXPECT_TRUE(Near(late->position(), Compose({links[0], links[1]}).MultiplyPoint3x4({1, 0, 0})));
}

TEST_F(TransformTest, WorldSettersGoThroughTheParentsInverse) {
    const auto chain =
        Chain({{{3, 1, 0}, {0, 45, 0}, {2, 1, 3}}, {{1, 1, 1}, {30, 0, 0}, {1, 0.5f, 1}}, {}});
    SceneObject* leaf = chain[2];
    leaf->SetPosition({10, -4, 2});
    EXPECT_TRUE(Near(leaf->position(), {10, -4, 2}));
    const Quat q = Quat::Euler({5, 100, -40});
    // Any world rotation can be reached even under unequal parent scales, because scale does not
    // enter into world rotation. Setting it must leave the position alone.
    leaf->SetRotation(q);
    EXPECT_TRUE(SameRotation(leaf->rotation(), q));
    EXPECT_TRUE(Near(leaf->position(), {10, -4, 2}));
    leaf->SetEulerAngles({0, 90, 0});
    // A yaw of 90 degrees turns forward into world right, whatever the parents' own turns are.
    EXPECT_TRUE(Near(leaf->forward(), Vec3::Right()));

    // A parent flattened to zero has no inverse: the child lands on it, without NaN.
    chain[1]->SetLocalScale({0, 1, 1});
    // With x flattened, the parent cannot place a child at an arbitrary point, so the test asks
    // only for coordinates that are not NaN and not for (1, 2, 3).
    leaf->SetPosition({1, 2, 3});
    const Vec3 p = leaf->position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldOrTheLocalPlacement) {
    struct Case {
        const char* name;
        Local from;
        Local to;
        bool exact;  // the kept world matrix has no shear relative to the new parent
    };
    // The yaw of 30 degrees equals the new parent's turn in the third case, so that parent's
    // stretch runs along the child's own axes and causes no shear.
    const Local child{{1, 2, 3}, {0, 30, 0}, {2, 2, 2}};
    const Case cases[] = {
        {"moved parents", {{1, 0, 0}}, {{-4, 2, 0}}, true},
        {"uniform scale and turn",
         {{0, 1, 0}, {0, 90, 0}, {3, 3, 3}},
         {{2, 0, 0}, {45, 0, 0}, {0.5f, 0.5f, 0.5f}},
         true},
        {"stretched parent, child turned with it",
         {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
         {{5, 0, 0}, {0, 30, 0}, {1, 4, 1}},
         true},
        {"stretched parent at an angle",
         {{0, 0, 0}, {0, 0, 0}, {2, 1, 1}},
         {{0, 0, 0}, {0, 0, 40}, {3, 1, 1}},
         false},
    };
    for (const auto& c : cases) {
        for (const bool stays : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (stays ? ", world stays" : ", local stays"));
            // Both chains are built anew for each run, since SetParent changes them.
            const auto a = Chain({c.from, child});
            const auto b = Chain({c.to});
            SceneObject* o = a[1];
            const Mat4 before = o->localToWorldMatrix();
            const Quat rotBefore = o->rotation();
            o->SetParent(b[0], stays);
            ASSERT_EQ(o->parent(), b[0]);
            if (stays) {
                // Position and rotation can be kept under either kind of parent; the full matrix
                // is compared only where the scale can be kept as well.
                EXPECT_TRUE(Near(o->position(), before.Translation()));
                EXPECT_TRUE(SameRotation(o->rotation(), rotBefore));
                if (c.exact) {
                    EXPECT_TRUE(Near(o->localToWorldMatrix(), before));
                }
            } else {
                EXPECT_TRUE(Near(o->localPosition(), child.position));
                // With the local placement kept, the result is the new parent's matrix times the
                // child's, wherever the object was before.
                EXPECT_TRUE(Near(o->localToWorldMatrix(), Compose({c.to, child})));
            }
            o->SetParent(nullptr, true);
            // In the inexact case the scale could not be carried over on the way in, so moving
            // back out cannot be expected to restore the first matrix.
            if (stays && c.exact) {
                EXPECT_TRUE(Near(o->localToWorldMatrix(), before));
            }
            // Without a parent the world matrix is simply built from the object's own local
            // values, however it got there.
            EXPECT_TRUE(Near(o->localToWorldMatrix(),
                             Mat4::TRS(o->localPosition(), o->localRotation(), o->localScale())));
        }
    }
}

TEST_F(TransformTest, LookAtFacesThePointUnderARotatedParent) {
    auto* parent = SceneObject::Create("parent");
    parent->SetLocalPosition({2, 0, 0});
    parent->SetLocalEulerAngles({0, 45, 0});
    parent->SetLocalScale({1, 2, 1});
    auto* eye = SceneObject::Create("eye", parent);
    eye->SetPosition({1, 0, 1});
    eye->LookAt({1, 0, 11});
    // The point lies 10 units along world z from the eye, so the eye ends up with the plain world
    // axes although its parent is turned by 45 degrees and stretched.
    EXPECT_TRUE(Near(eye->forward(), Vec3::Forward()));
    EXPECT_TRUE(Near(eye->up(), Vec3::Up()));
    EXPECT_TRUE(Near(eye->right(), Vec3::Right()));
    EXPECT_TRUE(Near(eye->position(), {1, 0, 1}));

    eye->LookAt({1, 0, 11}, Vec3::Right());  // rolled: up leans to the given vector
    EXPECT_TRUE(Near(eye->forward(), Vec3::Forward()));
    EXPECT_TRUE(Near(eye->up(), Vec3::Right()));

    auto* target = SceneObject::Create("target");
    // The direction is (0, -5, 0), parallel to the default up vector, so up cannot settle the roll
    // and only forward is checked.
    target->SetPosition({1, -5, 1});
    eye->LookAt(*target);  // straight down the up vector
    EXPECT_TRUE(Near(eye->forward(), -Vec3::Up()));
    const Quat before = eye->rotation();
    eye->LookAt(eye->position());  // nothing to face: unchanged
    // Compared exactly and not with Near, because the rotation must be left as it was.
    EXPECT_EQ(eye->rotation(), before);
}

TEST_F(TransformTest, MovesAndTurnsAlongOwnOrWorldAxes) {
    auto* o = SceneObject::Create("o");
    o->SetLocalEulerAngles({0, 90, 0});
    o->SetLocalScale({3, 3, 3});
    o->Translate({0, 0, 1});  // along its own forward, which is world right; not scaled
    EXPECT_TRUE(Near(o->position(), {1, 0, 0}));
    o->Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(o->position(), {1, 0, 1}));
    // A direction is only turned, so its length stays 1, while a vector also takes the scale of 3.
    // The two inverse calls undo exactly these results.
    EXPECT_TRUE(Near(o->TransformDirection(Vec3::Forward()), Vec3::Right()));
    EXPECT_TRUE(Near(o->TransformVector(Vec3::Forward()), {3, 0, 0}));
    EXPECT_TRUE(Near(o->InverseTransformDirection(Vec3::Right()), Vec3::Forward()));
    EXPECT_TRUE(Near(o->InverseTransformVector({3, 0, 0}), Vec3::Forward()));

    struct Case {
        const char* name;
        Space space;
        bool byAxis;
        Vec3 forward;
    };
    // Pitched down (forward is world down), then a yaw of 90 degrees.
    const Case cases[] = {
        {"own axes", Space::Self, false, Vec3::Right()},
        {"own axes, by axis", Space::Self, true, Vec3::Right()},
        {"world axes", Space::World, false, -Vec3::Up()},
        {"world axes, by axis", Space::World, true, -Vec3::Up()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set afresh for each case, since the turns would otherwise add up from one case to the
        // next.
        o->SetRotation(Quat::Euler({90, 0, 0}));
        if (c.byAxis)
            o->Rotate(Vec3::Up(), 90, c.space);
        else
            o->Rotate({0, 90, 0}, c.space);
        // About its own up axis the object swings from world down to world right. About world up
        // nothing changes, because a forward that points straight down lies on that axis.
        EXPECT_TRUE(Near(o->forward(), c.forward));
    }
}

TEST_F(TransformTest, RotateAroundTurnsAboutAWorldPoint) {
    auto* o = SceneObject::Create("o");
    o->SetPosition({1, 0, 0});
    o->RotateAround(Vec3::Zero(), Vec3::Up(), 90);
    // A turn of +90 degrees about up takes right to back and forward to right, so the object both
    // moves around the point and turns with it.
    EXPECT_TRUE(Near(o->position(), {0, 0, -1}));
    EXPECT_TRUE(Near(o->forward(), Vec3::Right()));

    auto* parent = SceneObject::Create("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 1, 1});
    auto* child = SceneObject::Create("child", parent);
    child->SetLocalPosition({0.5f, 0, 0});  // world (11, 0, 0)
    child->RotateAround({10, 0, 0}, Vec3::Up(), 180);
    // The offset from the pivot is 11 - 10 = 1 in world units and flips to -1, which gives 9. The
    // parent's x scale of 2 must not enter into the turn.
    EXPECT_TRUE(Near(child->position(), {9, 0, 0}));
    EXPECT_TRUE(Near(child->forward(), -Vec3::Forward()));
}

}  // namespace
