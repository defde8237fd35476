#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/Node.h"
#include "engine/json/Table.h"

namespace engine {

// Engine values from JSON nodes of a package file. Each returns false, leaving `out` as it
// was, when the node does not hold that kind of value.

bool ReadValue(const json::Node& node, bool& out);
bool ReadValue(const json::Node& node, int& out);
/// A whole number 0 to 4294967295 (a layer mask).
bool ReadValue(const json::Node& node, uint32_t& out);
/// A finite number: NaN and infinities are refused (a float also beyond its range).
bool ReadValue(const json::Node& node, float& out);
bool ReadValue(const json::Node& node, double& out);
bool ReadValue(const json::Node& node, std::string& out);
/// The text in place, valid while the parsed tree is (no copy for a path that is looked up).
bool ReadValue(const json::Node& node, std::string_view& out);
/// [x, y]
bool ReadValue(const json::Node& node, Int2& out);
/// [x, y]
bool ReadValue(const json::Node& node, Vec2& out);
/// [x, y, z]
bool ReadValue(const json::Node& node, Vec3& out);
/// Euler angles in degrees, [x, y, z].
bool ReadValue(const json::Node& node, Quat& out);
/// [r, g, b] or [r, g, b, a], each 0 to 1.
bool ReadValue(const json::Node& node, Color& out);

template <class T>
bool ReadValue(const json::Node& node, std::vector<T>& out) {
    if (!node.IsArray()) return false;
    std::vector<T> items;
    for (const json::NodePtr& item : node.AsArray()) {
        T value{};
        if (!ReadValue(*item, value)) return false;
        items.push_back(std::move(value));
    }
    out = std::move(items);
    return true;
}

}  // namespace engine
