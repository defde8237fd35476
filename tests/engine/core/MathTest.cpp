/*
 * Checks the engine's quaternions, vectors, rectangles, integer cells and printed forms against
 * results worked out by hand. Tests with many inputs run a table of cases through one loop, where
 * SCOPED_TRACE adds the current input to a failure message. Rotations are compared with
 * SameRotation or SameAngles, since different numbers can stand for one rotation, and rounded
 * vectors with Near. EXPECT_EQ is kept for results that must come out exact. The tests share no
 * state, so their order does not matter.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/MathTestUtil.h"

namespace {

using namespace engine;
using testutil::Near;
using testutil::SameRotation;

// Angles compared on the circle: 359.9999 is 0.
testing::AssertionResult SameAngles(Vec3 got, Vec3 want) {
    // The remainder brings the difference into -180..180, so 359.9999 against 0 is off by about
    // 0.0001, not by 360. A NaN angle fails the comparisons below and counts as a mismatch.
    auto off = [](float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); };
    if (off(got.x, want.x) < 2e-3f && off(got.y, want.y) < 2e-3f && off(got.z, want.z) < 2e-3f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << got << " is not " << want;
}

TEST(Quat, EulerAnglesRoundTrip) {
    struct Case {
        Vec3 in;
        Vec3 out;  // each angle in 0..360
    };
    // Inputs outside 0..360 come back wrapped: -30 becomes 330, -720 is two whole turns and
    // becomes 0, and 370 becomes 10.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},   {{30, 45, 60}, {30, 45, 60}}, {{-30, 200, 10}, {330, 200, 10}},
        {{0, 90, 0}, {0, 90, 0}}, {{89, 10, 20}, {89, 10, 20}}, {{10, -720, 370}, {10, 0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in);
        const Vec3 got = Quat::Euler(c.in).EulerAngles();
        EXPECT_TRUE(SameAngles(got, c.out));
        // SameAngles would accept 360 or a tiny negative angle as 0, so the half-open range is
        // checked separately.
        for (const float a : {got.x, got.y, got.z}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 360);
        }
    }
    // At +-90 degrees of pitch the angles are not unique; the rotation still round trips.
    for (const Vec3 gimbal : {Vec3{90, 30, 0}, Vec3{-90, 10, 40}, Vec3{270, 0, 15}}) {
        SCOPED_TRACE(testing::Message() << gimbal);
        const Quat q = Quat::Euler(gimbal);
        // Yaw and roll can share the same turn in many ways here, so the rebuilt rotation is
        // compared and not its angles.
        EXPECT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q, 0.05f));
    }
}

TEST(Quat, RotatesVectorsZThenXThenY) {
    struct Case {
        Vec3 euler;
        Vec3 v;
        Vec3 want;
    };
    // The last rotated case also tells the order: Z first takes right to up, which Y leaves alone,
    // while Y first would give -forward, which Z leaves alone.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},
        {{0, 90, 0}, Vec3::Right(), -Vec3::Forward()},
        {{90, 0, 0}, Vec3::Forward(), -Vec3::Up()},  // positive pitch looks down
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},
        // Order: X then Y on forward gives down; Y then X would give right.
        {{90, 90, 0}, Vec3::Forward(), -Vec3::Up()},
        {{0, 90, 90}, Vec3::Right(), Vec3::Up()},
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler << " * " << c.v);
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.v, c.want));
    }
    // A third of a turn about the diagonal cycles the axes, x to y to z. The axis given has length
    // sqrt(3), so AngleAxis must cope with one that is not a unit vector.
    EXPECT_TRUE(Near(Quat::AngleAxis(120, {1, 1, 1}) * Vec3{1, 0, 0}, {0, 1, 0}));
    // A rotation keeps lengths: sqrt(9 + 16 + 144) = 13.
    EXPECT_NEAR((Quat::Euler({13, 57, -80}) * Vec3{3, 4, 12}).Length(), 13, 1e-4f);
}

TEST(Quat, ProductAppliesTheRightOperandFirst) {
    const Quat a = Quat::Euler({30, 0, 0});
    const Quat b = Quat::Euler({0, 60, 0});
    const Vec3 v{1, 2, 3};
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    // Shows that the order matters for these operands; otherwise the check above would also pass
    // with the product reversed.
    EXPECT_FALSE(Near((a * b) * v, (b * a) * v));
    EXPECT_TRUE(SameRotation(b * b, Quat::Euler({0, 120, 0})));
    EXPECT_TRUE(SameRotation(a * a.Inverse(), Quat::Identity()));
    EXPECT_TRUE(Near(a.Inverse() * (a * v), v));
}

TEST(Quat, LookRotationFacesTheDirection) {
    struct Case {
        Vec3 forward;
        Vec3 up;
    };
    // Directions cover every branch of the matrix-to-quaternion conversion.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},      {{0, 0, -1}, {0, 1, 0}},     {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}},     {{0, -1, 0.01f}, {0, 1, 0}}, {{3, -4, 5}, {0, 1, 0}},
        {{1, 1, 0}, {0, 0, 1}},      {{0, 0, -1}, {0, -1, 0}},    {{0, 0, 1}, {0, -1, 0}},
        {{-2, 0.5f, -1}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward << " up " << c.up);
        const Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_NEAR(Quat::Dot(q, q), 1, 1e-5f);
        EXPECT_TRUE(Near(q * Vec3::Forward(), c.forward.Normalized()));
        const Vec3 up = q * Vec3::Up();
        // Up need not be perpendicular to forward or of unit length, so the result cannot simply
        // equal it. These three checks fix the roll instead: the turned up axis is perpendicular
        // to forward, on the side of the given up, and in the plane of the two.
        EXPECT_NEAR(Vec3::Dot(up, c.forward.Normalized()), 0, 1e-5f);
        EXPECT_GT(Vec3::Dot(up, c.up), 0);                          // leans to the given up
        EXPECT_NEAR(Vec3::Dot(q * Vec3::Right(), c.up), 0, 1e-5f);  // no roll
    }
    // A zero vector has no direction to face, so the result falls back to no rotation.
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    // Up parallel to forward: still a rotation that faces the direction.
    EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up()));
    EXPECT_TRUE(Near(Quat::LookRotation({0, -2, 0}) * Vec3::Forward(), -Vec3::Up()));
}

TEST(Quat, SlerpFollowsTheShorterArc) {
    const Quat a = Quat::Identity();
    const Quat b = Quat::Euler({0, 90, 0});
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler({0, 45, 0})));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.25f), Quat::Euler({0, 22.5f, 0})));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 7), b));  // clamped
    const Quat negB{-b.x, -b.y, -b.z, -b.w};             // the same rotation as b
    // The long way round is 270 degrees and would put the midpoint at -135 instead of 45, so Slerp
    // has to allow for the opposite sign.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, negB, 0.5f), Quat::Euler({0, 45, 0})));
    // At 0.01 degrees w, the cosine of half the angle, rounds to 1 in float. Dividing by the sine
    // of the angle between the two would then be 0/0, giving NaN.
    const Quat near = Quat::Euler({0, 0.01f, 0});
    const Quat mid = Quat::Slerp(a, near, 0.5f);
    EXPECT_NEAR(Quat::Dot(mid, mid), 1, 1e-6f);
    EXPECT_FALSE(std::isnan(mid.w));
    // The angle is that of the rotation in degrees, not the 45 degrees between the two quaternions
    // as four-vectors.
    EXPECT_NEAR(Quat::Angle(a, b), 90, 1e-3f);
}

TEST(Quat, NormalizedHasUnitLength) {
    EXPECT_EQ((Quat{0, 0, 0, 2}).Normalized(), Quat::Identity());
    // Dividing by a zero length would give NaN; the identity is returned instead.
    EXPECT_EQ((Quat{0, 0, 0, 0}).Normalized(), Quat::Identity());
    const Quat q = Quat{1, 2, 3, 4}.Normalized();
    EXPECT_NEAR(Quat::Dot(q, q), 1, 1e-6f);
    EXPECT_NEAR(q.w / q.x, 4, 1e-5f);
}

TEST(CoreValues, VectorsRectsAndCells) {
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
    EXPECT_TRUE(Near((Vec3{0, 3, 4}).Normalized(), {0, 0.6f, 0.8f}));
    EXPECT_EQ(Vec3::Scale({1, 2, 3}, {4, 5, 6}), (Vec3{4, 10, 18}));
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(Vec2::Distance({1, 1}, {4, 5}), 5);

    // The fields are x, y, width and height: it spans 1..4 by 2..6, with its centre at (1 + 3/2, 2
    // + 4/2).
    const Rect r{1, 2, 3, 4};
    EXPECT_TRUE(r.Contains({1, 2}));
    EXPECT_FALSE(r.Contains({4, 3}));  // the maximum edge is outside
    EXPECT_EQ(r.center(), (Vec2{2.5f, 4}));

    EXPECT_EQ((Int2{-3, 7}).ToString(), "(-3, 7)");
    EXPECT_EQ((Int2{1, 2} + Int2{3, -5}), (Int2{4, -3}));
    // Swapped and negated coordinates must not share a hash: cells key large maps.
    const std::hash<Int2> hash;
    // A plain sum or xor of the two coordinates would give both members of each pair the same
    // value.
    EXPECT_NE(hash({1, 2}), hash({2, 1}));
    EXPECT_NE(hash({-1, 0}), hash({0, -1}));

    std::ostringstream os;
    os << Color::White() << " " << Quat::Identity();
    EXPECT_EQ(os.str(), "RGBA(1, 1, 1, 1) (0, 0, 0, 1)");
}

}  // namespace
