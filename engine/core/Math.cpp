/*
 * Vector and quaternion maths plus text output. Rotations are composed right to left, so `a * b`
 * turns by `b` first. Near-degenerate input is caught by thresholds: short vectors normalise to
 * zero and short quaternions to identity, and LookRotation tests for that exact zero to choose a
 * fallback axis.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

std::string Int2::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

Vec3 Vec3::Normalized() const {
    const float len = Length();
    return len > 1e-5f ? *this / len : Zero();
}

// Uses the half angle because rotating a vector applies the quaternion on both sides. 90 degrees
// about Up gives about (0, 0.707, 0, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) *
           AngleAxis(d.z, Vec3::Forward());
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): rotation matrix of q = qy * qx * qz.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    // The clamp above matters here: rounding can push the sine just past 1, where asin returns
    // NaN.
    float ex = std::asin(sinX);
    float ey;
    float ez;
    // Near a pitch of +-90 degrees, the Y and Z turns share an axis and cannot be told apart, so
    // the other branch gives the whole turn to Y and sets Z to 0.
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    // fmod keeps the sign, so negative angles get a full turn added: -90 becomes 270.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * q^-1 into two cross products; this holds only for a unit quaternion.
Vec3 Quat::operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
    const float len = std::sqrt(Dot(*this, *this));
    if (len < 1e-6f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r == Vec3::Zero()) r = Vec3::Cross(Vec3::Up(), f).Normalized();
    // Needed when `forward` is vertical, where crossing with Up gives zero as well.
    if (r == Vec3::Zero()) r = Vec3::Cross(Vec3::Forward(), f).Normalized();
    const Vec3 u = Vec3::Cross(f, r);
    // Quaternion of the rotation matrix whose columns are r, u, f.
    const float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch solves first for a component that is large enough to divide by. With no rotation
    // the trace is 3, s is 4 and w is 1; a half turn about Y has trace -1 and takes the u.y
    // branch, giving y = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quat to = b;
    float cosAngle = Dot(a, b);
    if (cosAngle < 0) {  // q and -q are the same rotation: take the shorter way
        to = {-b.x, -b.y, -b.z, -b.w};
        cosAngle = -cosAngle;
    }
    // Plain linear weights, kept when the angle is so small that dividing by its sine would lose
    // precision. The final normalisation restores unit length.
    float wa = 1 - t;
    float wb = t;
    if (cosAngle < 0.9995f) {  // nearly equal: the straight blend is exact enough
        const float angle = std::acos(cosAngle);
        const float sinAngle = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sinAngle;
        wb = std::sin(t * angle) / sinAngle;
    }
    return Quat{a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb,
                a.w * wa + to.w * wb}
        .Normalized();
}

// The absolute value treats q and -q as one rotation, and the cap at 1 keeps acos from returning
// NaN. Identity against a 90 degree turn has a dot product of about 0.707, so 2 * 45 = 90.
float Quat::Angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

std::ostream& operator<<(std::ostream& os, Int2 v) {
    return os << v.ToString();
}
std::ostream& operator<<(std::ostream& os, Vec2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, const Quat& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
