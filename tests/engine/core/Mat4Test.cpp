/*
 * Pins down the conventions of the 4 x 4 matrix: storage order, product order, inverses,
 * projections and the view matrix. Most checks send points through a matrix and compare them with
 * results worked out by hand; others compare a shortcut with the general route. Rounded results go
 * through Near, exact ones through plain equality.
 */
#include "engine/core/Mat4.h"

#include <gtest/gtest.h>

#include "support/MathTestUtil.h"

namespace {

using namespace engine;
using testutil::Near;

TEST(Mat4, LayoutIsColumnMajor) {
    const Mat4 t = Mat4::Translate({1, 2, 3});
    // Column 3, row 0 is element 3 * 4 + 0 = 12.
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t(0, 3), 1);
    EXPECT_EQ(t(2, 3), 3);
    EXPECT_EQ(t.Transposed()(3, 0), 1);
    EXPECT_EQ(t.Translation(), (Vec3{1, 2, 3}));
    EXPECT_EQ(Mat4{}, Mat4::Identity());
}

TEST(Mat4, ProductAppliesTheRightOperandFirst) {
    const Mat4 t = Mat4::Translate({1, 2, 3});
    const Mat4 s = Mat4::Scale({2, 3, 4});
    // Scaling first gives (2, 3, 4), then moving gives (3, 5, 7). The swapped product moves first
    // to (2, 3, 4) and then scales to (4, 9, 16).
    EXPECT_EQ((t * s).MultiplyPoint3x4({1, 1, 1}), (Vec3{3, 5, 7}));
    EXPECT_EQ((s * t).MultiplyPoint3x4({1, 1, 1}), (Vec3{4, 9, 16}));
    EXPECT_EQ((t * s).MultiplyVector({1, 1, 1}), (Vec3{2, 3, 4}));  // no translation
    EXPECT_FLOAT_EQ(s.Determinant(), 24);
    const Mat4 a = Mat4::TRS({1, -2, 3}, Quat::Euler({10, 20, 30}), {2, 1, 0.5f});
    const Mat4 b = Mat4::TRS({-4, 5, 0.5f}, Quat::Euler({-60, 5, 90}), {1, 3, 1});
    // The shortcut must agree with the full product for matrices whose last row is 0, 0, 0, 1, as
    // both of these have.
    EXPECT_TRUE(Near(Mat4::AffineProduct(a, b), a * b));
}

TEST(Mat4, TrsScalesThenRotatesThenMoves) {
    const Quat q = Quat::Euler({20, 70, -35});
    const Vec3 t{4, -1, 2};
    const Vec3 s{2, 0.5f, 3};
    const Mat4 m = Mat4::TRS(t, q, s);
    EXPECT_TRUE(Near(m, Mat4::Translate(t) * Mat4::Rotate(q) * Mat4::Scale(s)));
    for (const Vec3 p : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{-3, 2, 5}}) {
        SCOPED_TRACE(testing::Message() << p);
        // Works the point out without a matrix, so a mistake shared by the matrix functions would
        // still show.
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + q * Vec3::Scale(s, p)));
    }
}

TEST(Mat4, InversesUndoTheMatrix) {
    // A shear (rotation between two non-uniform scales) and a projection.
    const Mat4 sheared = Mat4::TRS({1, 2, 3}, Quat::Euler({0, 0, 30}), {3, 1, 1}) *
                         Mat4::TRS({-2, 0, 1}, Quat::Euler({45, 10, 0}), {1, 0.25f, 2});
    const Mat4 projection = Mat4::Perspective(60, 16.0f / 9, 0.3f, 1000);
    for (const Mat4& m : {sheared, projection}) {
        SCOPED_TRACE(testing::Message() << m);
        EXPECT_TRUE(Near(m * m.Inverse(), Mat4::Identity()));
        EXPECT_TRUE(Near(m.Inverse() * m, Mat4::Identity()));
    }
    // Only the sheared matrix is tried, as a perspective matrix has a different last row and is
    // not affine.
    EXPECT_TRUE(Near(sheared.InverseAffine(), sheared.Inverse()));
    EXPECT_TRUE(Near(sheared.InverseAffine().MultiplyPoint3x4(sheared.MultiplyPoint3x4({5, 6, 7})),
                     {5, 6, 7}));
}

TEST(Mat4, SingularMatricesHaveNoInverse) {
    // A y scale of 0 flattens space, so the determinant is 0. The inverse is then the zero matrix,
    // not NaN, and the affine one sends the point to the origin without any translation.
    const Mat4 flat = Mat4::TRS({1, 2, 3}, Quat::Euler({0, 30, 0}), {1, 0, 1});
    EXPECT_EQ(flat.Inverse(), Mat4::Zero());
    EXPECT_EQ(flat.InverseAffine().MultiplyPoint3x4({4, 5, 6}), Vec3::Zero());
}

TEST(Mat4, ProjectionsMapTheViewVolumeToClipSpace) {
    struct Case {
        Mat4 m;
        Vec3 view;
        Vec3 clip;
    };
    const Mat4 persp = Mat4::Perspective(90, 2, 1, 100);
    const Mat4 ortho = Mat4::Orthographic(-2, 2, -1, 1, 0.5f, 10);
    // The view looks down -z, so the near plane at distance 1 is z = -1. In the fourth row, at
    // distance 10, the half width is 10 * 2 = 20, so x = -20 gives -1, and depth is 101/99 -
    // 200/990 = 0.818. The last row is midway between 0.5 and 10, hence 0.
    const Case cases[] = {
        {persp, {0, 0, -1}, {0, 0, -1}},   // centre of the near plane
        {persp, {0, 0, -100}, {0, 0, 1}},  // far plane
        {persp, {2, 1, -1}, {1, 1, -1}},   // corner: 90 degrees high, twice as wide
        {persp, {-20, 0, -10}, {-1, 0, 0.8181818f}},
        {ortho, {2, 1, -0.5f}, {1, 1, -1}},
        {ortho, {-2, -1, -10}, {-1, -1, 1}},
        {ortho, {0, 0, -5.25f}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view);
        // MultiplyPoint divides by w, which the perspective rows need; MultiplyPoint3x4 would not
        // do here.
        EXPECT_TRUE(Near(c.m.MultiplyPoint(c.view), c.clip));
    }
}

TEST(Mat4, LookAtPutsTheTargetAheadDownMinusZ) {
    // The eye is 10 behind the origin on the z axis, so the target comes out 10 ahead, at z = -10.
    const Mat4 view = Mat4::LookAt({0, 0, -10}, Vec3::Zero());
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(Vec3::Zero()), {0, 0, -10}));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4({1, 2, 0}), {1, 2, -10}));  // right and up kept
    EXPECT_TRUE(Near(view.MultiplyPoint3x4({0, 0, -10}), Vec3::Zero()));

    const Mat4 side = Mat4::LookAt({5, 0, 0}, Vec3::Zero());          // looking along -x
    EXPECT_TRUE(Near(side.MultiplyPoint3x4({0, 0, 1}), {1, 0, -5}));  // +z is on its right

    // Looking straight down along the up vector still gives a rotation, no NaN.
    const Mat4 down = Mat4::LookAt({0, 5, 0}, Vec3::Zero());
    EXPECT_TRUE(Near(down.MultiplyPoint3x4(Vec3::Zero()), {0, 0, -5}));
    // The flip from the left-handed world to the GL view gives a determinant of -1.
    EXPECT_NEAR(down.Determinant(), -1, 1e-5f);
}

}  // namespace
