#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Column-major 4x4 matrix (m[column * 4 + row]), the layout GL uniforms take as is.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    /// Translation, then rotation, then scale, as a scene object places its children.
    static Mat4 TRS(Vec3 t, const Quat& r, Vec3 s);
    /// Right-handed view volume mapped to GL clip space (depth -1..1).
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);

    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;  // with the perspective divide
    Vec3 MultiplyVector(Vec3 v) const;
    /// General inverse; the identity when the matrix is singular.
    Mat4 Inverse() const;
    float operator()(int row, int col) const { return m[col * 4 + row]; }
};

}  // namespace engine
