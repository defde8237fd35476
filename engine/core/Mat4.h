#pragma once

#include <ostream>

#include "engine/core/Math.h"

namespace engine {

/// 4x4 float matrix, column-major (`m[column * 4 + row]`, the layout GL uniforms take).
/// Points are columns: `a * b` applies `b` first.
///
/// World space is left-handed (x right, y up, z forward). View matrices follow the GL
/// convention: the camera looks down -z of view space, and the projections map the view
/// volume to clip space with depth -1 (near) to 1 (far).
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 Identity() { return {}; }
    static constexpr Mat4 Zero() {
        Mat4 z;
        for (float& v : z.m)
            v = 0;
        return z;
    }
    static Mat4 Translate(Vec3 t);
    static Mat4 Rotate(const Quat& q);
    static Mat4 Scale(Vec3 s);
    /// Translation * rotation * scale: scales first, then rotates, then moves.
    static Mat4 TRS(Vec3 t, const Quat& q, Vec3 s);
    /// Vertical field of view in degrees; aspect is width / height.
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear,
                             float zFar);
    /// View matrix of a camera at `eye` facing `target`; `up` picks the roll.
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::Up());

    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr Vec3 Column3(int column) const {
        return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2]};
    }
    constexpr Vec3 Translation() const { return Column3(3); }

    Mat4 operator*(const Mat4& o) const;
    /// `a * b` for two matrices whose bottom row is (0, 0, 0, 1): a quarter less work.
    static Mat4 AffineProduct(const Mat4& a, const Mat4& b);
    constexpr bool operator==(const Mat4&) const = default;

    /// Full projective transform: divides by w (a point at w = 0 keeps x, y, z).
    Vec3 MultiplyPoint(Vec3 p) const;
    /// Affine transform of a point: ignores the bottom row.
    constexpr Vec3 MultiplyPoint3x4(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// Direction: no translation.
    constexpr Vec3 MultiplyVector(Vec3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    Mat4 Transposed() const;
    float Determinant() const;
    /// General inverse; a singular matrix gives Zero().
    Mat4 Inverse() const;
    /// Inverse of a matrix whose bottom row is (0, 0, 0, 1); cheaper than Inverse(). A
    /// singular linear part maps everything to the origin.
    Mat4 InverseAffine() const;
};

std::ostream& operator<<(std::ostream& os, const Mat4& a);

}  // namespace engine
