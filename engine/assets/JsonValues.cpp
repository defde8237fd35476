/*
 * Converts single JSON nodes to engine values, checking the node's kind and range before anything
 * is stored. Small readers build the larger ones: vectors and colors go through `ReadFloats`,
 * which uses the float reader, which uses the double reader, so the finite check covers them all.
 * Composite values are gathered in locals and assigned last, which keeps `out` untouched on
 * failure.
 */
#include "engine/assets/JsonValues.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

bool IsNumeric(const json::Node& n) {
    switch (n.kind()) {
        case json::Node::Kind::INT:
        case json::Node::Kind::UINT:
        case json::Node::Kind::LONG:
        case json::Node::Kind::ULONG:
        case json::Node::Kind::DOUBLE:
            return true;
        default:
            return false;
    }
}

// Accepts `minCount` to N numbers. Items before a bad one are already written when it fails, so
// callers pass a scratch array; items the list lacks keep the caller's values.
template <size_t N>
bool ReadFloats(const json::Node& node, float (&out)[N], size_t minCount) {
    if (!node.IsArray()) return false;
    const auto& list = node.AsArray();
    if (list.size() < minCount || list.size() > N) return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (!ReadValue(*list[i], out[i])) return false;
    return true;
}

}  // namespace

bool ReadValue(const json::Node& node, bool& out) {
    if (!node.IsBool()) return false;
    out = node.AsBool();
    return true;
}

bool ReadValue(const json::Node& node, int& out) {
    if (!IsNumeric(node)) return false;
    const double d = node.AsNumber();
    // 3.0 is taken as 3 and 2.5 is refused. NaN fails the first test, being unequal to itself, and
    // infinity fails the range tests, so the cast below stays defined.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(d);
    return true;
}

bool ReadValue(const json::Node& node, uint32_t& out) {
    if (!IsNumeric(node)) return false;
    const double d = node.AsNumber();
    if (d != std::floor(d) || d < 0 || d > 4294967295.0) return false;
    out = static_cast<uint32_t>(d);
    return true;
}

// Content numbers are finite: NaN and infinity (which the parser accepts, as it does
// 1e999) would pass every later comparison and reach sizes and casts unchecked.
bool ReadValue(const json::Node& node, double& out) {
    if (!IsNumeric(node)) return false;
    const double d = node.AsNumber();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool ReadValue(const json::Node& node, float& out) {
    double d = 0;
    // Compared as a double, before the cast: 1e39 is a finite double but lies beyond float.
    if (!ReadValue(node, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadValue(const json::Node& node, std::string& out) {
    if (!node.IsString()) return false;
    out = node.AsString();
    return true;
}

bool ReadValue(const json::Node& node, std::string_view& out) {
    if (!node.IsString()) return false;
    out = node.AsString();
    return true;
}

bool ReadValue(const json::Node& node, Int2& out) {
    if (!node.IsArray() || node.AsArray().size() != 2) return false;
    // Both parts must read before `out` changes: [4, 2.5] fails on the second with 4 already in
    // `v`.
    Int2 v;
    if (!ReadValue(*node.AsArray()[0], v.x) || !ReadValue(*node.AsArray()[1], v.y)) return false;
    out = v;
    return true;
}

bool ReadValue(const json::Node& node, Vec2& out) {
    float f[2] = {};
    if (!ReadFloats(node, f, 2)) return false;
    out = {f[0], f[1]};
    return true;
}

bool ReadValue(const json::Node& node, Vec3& out) {
    float f[3] = {};
    if (!ReadFloats(node, f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool ReadValue(const json::Node& node, Quat& out) {
    Vec3 euler;
    if (!ReadValue(node, euler)) return false;
    out = Quat::Euler(euler);
    return true;
}

bool ReadValue(const json::Node& node, Color& out) {
    // Alpha starts at 1, so [0.5, 0, 0] gives an opaque color; a fourth number replaces it.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(node, f, 3)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace engine
