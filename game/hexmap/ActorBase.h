#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// Anything that occupies cells of the hex map (buildings, grid items). The map manager
/// records it on every cell of its footprint.
class ActorBase : public engine::Component {
public:
    engine::Int2 GridPos;  // the anchor cell

    virtual int GetGridCount() const { return 1; }
    /// The footprint cells, anchor first.
    virtual std::vector<engine::Int2> GetArea() const { return {GridPos}; }
    /// Called once the actor is off the map: destroys its scene object.
    virtual void OnRemove();
};

}  // namespace game
