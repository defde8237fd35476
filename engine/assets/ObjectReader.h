#pragma once

#include "engine/assets/LoadContext.h"
#include "engine/json/Node.h"

namespace engine {

class SceneObject;

/// Reads one object of a scene or template file, with its components and children:
///
///     {"name": "GameStarter", "active": true, "tag": "Untagged", "layer": 18,
///      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
///      "components": [{"kind": "HexGameStarter", "enabled": false,
///                      "fields": {"FixDelay": 1.5, "GridRoot": {"ref": "GridRoot"}}}],
///      "children": [ ... ]}
///
/// Bad parts are reported through the context and skipped; the object is still made.
/// Call inside an ObjectLifecycle::BuildScope, and run the context's fixups after
/// the whole file is read.
/// Objects nest at most this deep (a root is level 1); deeper children are refused with an
/// error, so that no walk of the tree can run out of stack.
inline constexpr int kMaxObjectDepth = 100;

SceneObject* ReadObject(const json::Node& node, SceneObject* parent, LoadContext& ctx);

}  // namespace engine
