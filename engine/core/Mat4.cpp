/*
 * Builds, multiplies and inverts column-major 4x4 matrices. The affine variants rely on a bottom
 * row of (0, 0, 0, 1) and skip the work it makes needless, while the general ones handle
 * projections too. Results are built in a fresh matrix that starts as identity, so several
 * functions write only the elements that differ from it.
 */
#include "engine/core/Mat4.h"

#include <cmath>

namespace engine {
namespace {
// Below this a determinant is treated as zero: scales of 1e-6 on every axis still invert.
constexpr float kSingular = 1e-30f;
}  // namespace

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Rotate(const Quat& q) {
    return TRS(Vec3::Zero(), q, Vec3::One());
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Writes the product directly instead of multiplying three matrices. Each of the first three
// columns is a rotated axis times that axis's scale, and the fourth is the translation. The
// rotation terms assume a unit quaternion.
Mat4 Mat4::TRS(Vec3 t, const Quat& q, Vec3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[3] = 0;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[7] = 0;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

// Maps view depth so that near lands on -1 and far on 1 after the divide by w. With zNear 1 and
// zFar 3, the depth terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    Mat4 r = Zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, the distance in front of the camera, which gives the perspective
    // shrink.
    r(3, 2) = -1;
    return r;
}

// Scales and shifts each range to -1..1. With left 0 and right 4, x is halved and moved by -1, so
// 0 becomes -1 and 4 becomes 1. Depth is negated because the camera looks down -z.
Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    r(0, 0) = 2 / (right - left);
    r(1, 1) = 2 / (top - bottom);
    r(2, 2) = -2 / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 f = (target - eye).Normalized();
    // In this left-handed world up x forward points right; swapping the operands would mirror the
    // view.
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r == Vec3::Zero()) r = Vec3::Cross(Vec3::Forward(), f).Normalized();  // up along f
    // Reached when f is also along z, so that crossing with Forward gives zero too.
    if (r == Vec3::Zero()) r = Vec3::Right();
    const Vec3 u = Vec3::Cross(f, r);
    // Rows: right, up and backward, so that the camera looks down -z.
    Mat4 v;
    // The last column is minus the eye projected on each row's axis, which moves the eye to the
    // origin. The third row's axis is -f, so its term comes out positive.
    v(0, 0) = r.x, v(0, 1) = r.y, v(0, 2) = r.z, v(0, 3) = -Vec3::Dot(r, eye);
    v(1, 0) = u.x, v(1, 1) = u.y, v(1, 2) = u.z, v(1, 3) = -Vec3::Dot(u, eye);
    v(2, 0) = -f.x, v(2, 1) = -f.y, v(2, 2) = -f.z, v(2, 3) = Vec3::Dot(f, eye);
    return v;
}

// Each result column is this matrix applied to the matching column of `o`, that is, a blend of
// this matrix's columns weighted by b[0] to b[3].
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        const float* b = &o.m[c * 4];
        for (int row = 0; row < 4; ++row)
            r.m[c * 4 + row] =
                m[row] * b[0] + m[4 + row] * b[1] + m[8 + row] * b[2] + m[12 + row] * b[3];
    }
    return r;
}

// The loop multiplies by the linear part of `a` only and leaves the bottom row at its identity
// values. The translation of `a` is added once afterwards, to the last column, because only that
// column of `b` has a 1 at the bottom.
Mat4 Mat4::AffineProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        const float* col = &b.m[c * 4];
        for (int row = 0; row < 3; ++row)
            r.m[c * 4 + row] = a.m[row] * col[0] + a.m[4 + row] * col[1] + a.m[8 + row] * col[2];
    }
    r.m[12] += a.m[12];
    r.m[13] += a.m[13];
    r.m[14] += a.m[14];
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    const Vec3 a = MultiplyPoint3x4(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return w == 0 ? a : a / w;
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c)
            r(row, c) = (*this)(c, row);
    return r;
}

namespace {
// 2x2 minors of the top two and bottom two rows; the cofactors are built from them.
struct Minors {
    float s[6];
    float c[6];
    float det;
};
// Expands the determinant along the top two rows. Each s[i] pairs with c[5 - i], which uses the
// other two columns: s[0] takes columns 0 and 1, c[5] takes 2 and 3. Inverse() depends on this
// numbering.
Minors MinorsOf(const Mat4& a) {
    Minors n{};
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] -
            n.s[4] * n.c[1] + n.s[5] * n.c[0];
    return n;
}
}  // namespace

float Mat4::Determinant() const {
    return MinorsOf(*this).det;
}

Mat4 Mat4::Inverse() const {
    const Minors n = MinorsOf(*this);
    // Written as a negated comparison so that a NaN determinant also counts as singular.
    if (!(std::fabs(n.det) > kSingular)) return Zero();
    const float k = 1.0f / n.det;
    const float* s = n.s;
    const float* c = n.c;
    const Mat4& a = *this;
    Mat4 r;
    // From here on, the transposed cofactors divided by the determinant. The left two columns use
    // the bottom-row minors c, the right two the top-row minors s.
    r(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * k;
    r(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * k;
    r(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * k;
    r(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * k;
    r(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * k;
    r(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * k;
    r(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * k;
    r(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * k;
    r(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * k;
    r(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * k;
    r(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * k;
    r(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * k;
    r(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * k;
    r(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * k;
    r(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * k;
    r(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * k;
    return r;
}

// Inverts the 3x3 part by cofactors, then derives the translation from it. Scale 2 with
// translation (4, 0, 0) has determinant 8 and inverts to scale 0.5 with translation (-2, 0, 0).
Mat4 Mat4::InverseAffine() const {
    const Mat4& a = *this;
    // Cofactors of the 3x3 linear part.
    const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    const float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    const float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    // Expansion along the first row; the same three cofactors become the first column of the
    // inverse.
    const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    if (!(std::fabs(det) > kSingular)) {
        Mat4 z = Zero();
        // Keeps the bottom row at (0, 0, 0, 1), so the result still suits the affine functions.
        z.m[15] = 1;
        return z;
    }
    const float k = 1.0f / det;
    Mat4 r;
    r(0, 0) = c00 * k;
    r(1, 0) = c01 * k;
    r(2, 0) = c02 * k;
    r(0, 1) = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * k;
    r(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * k;
    r(2, 1) = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * k;
    r(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * k;
    r(1, 2) = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * k;
    r(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * k;
    // Undoing p' = A * p + t gives p = A^-1 * p' - A^-1 * t, so the inverted linear part must be
    // complete before this line.
    const Vec3 t = r.MultiplyVector(a.Translation());
    r.m[12] = -t.x;
    r.m[13] = -t.y;
    r.m[14] = -t.z;
    return r;
}

// Prints row by row although storage is by column, with rows separated by semicolons.
std::ostream& operator<<(std::ostream& os, const Mat4& a) {
    os << "[";
    for (int row = 0; row < 4; ++row) {
        os << (row ? "; " : "");
        for (int c = 0; c < 4; ++c)
            os << (c ? " " : "") << a(row, c);
    }
    return os << "]";
}

}  // namespace engine
