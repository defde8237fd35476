#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/frame/BaseSingleton.h"

namespace engine {
class SceneObject;
}

namespace game {

/// The player marker: moved and shown by player events, and placed beside a cell whose
/// cloud has just cleared, facing it.
class PlayerMgr : public game::BaseSingleton<PlayerMgr> {
public:
    void Init() override;
    /// On the cell centre, turned `rotation` degrees about the vertical axis.
    void MoveToGrid(engine::Int2 gridPos, int rotation);
    void SetVisible(bool visible);
    /// Beside the first free, cleared, not fully dirty neighbour of the cell, facing the
    /// cell, playing "shoot"; stays when no neighbour qualifies.
    void OnMaskClear(engine::Int2 gridPos);

    engine::SceneObject* Player() const { return player.Get(); }

private:
    friend class game::BaseSingleton<PlayerMgr>;
    PlayerMgr() = default;

    engine::Ref<engine::SceneObject> player;
};

}  // namespace game
