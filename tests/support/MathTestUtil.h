// Tolerant comparisons of engine math values for tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/core/Math.h"

namespace testutil {

// Checks each component on its own, not the distance; a difference of exactly eps passes. A NaN
// makes its comparison false and so fails.
inline testing::AssertionResult Near(engine::Vec3 got, engine::Vec3 want, float eps = 1e-4f) {
    if (std::fabs(got.x - want.x) <= eps && std::fabs(got.y - want.y) <= eps &&
        std::fabs(got.z - want.z) <= eps)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << got << " is not " << want;
}

/// Same rotation: q and -q count as equal.
inline testing::AssertionResult SameRotation(const engine::Quat& got, const engine::Quat& want,
                                             float degrees = 0.01f) {
    // Measured as one angle, so the tolerance is in degrees and not per component.
    const float angle = engine::Quat::Angle(got, want);
    if (angle <= degrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << got << " is " << angle << " degrees from " << want;
}

inline testing::AssertionResult Near(const engine::Mat4& got, const engine::Mat4& want,
                                     float eps = 1e-4f) {
    // The test is a negated <= rather than a >, so a NaN element counts as a difference. The
    // message prints both matrices whole.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(got.m[i] - want.m[i]) <= eps))
            return testing::AssertionFailure() << got << " is not " << want;
    return testing::AssertionSuccess();
}

}  // namespace testutil
