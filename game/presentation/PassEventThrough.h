#pragma once

#include <string>

#include "engine/ui/PointerEvents.h"

namespace game {

/// Which handler a passed-through event is for.
enum class PassKind { Down, Up, Click, Drag };

/// Hands `e` to the first element under the pointer, behind `self` (or, with
/// `fromStart`, anything but `self`), that is neither `root`, `self` nor below either; logs
/// `prefix` + the receiver's name. Returns the receiver, or null.
engine::SceneObject* PassEventThrough(engine::SceneObject& self, engine::SceneObject* root,
                                      engine::PointerEventData& e, PassKind kind, bool fromStart,
                                      const std::string& prefix);

}  // namespace game
