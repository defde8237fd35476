#pragma once

#include <optional>

#include "game/story/BaseEventNode.h"
#include "game/story/MoveCameraData.h"

namespace game {

/// After its enter events, moves the hex camera onto a cell. It never finishes.
class HexMoveCameraNode : public BaseEventNode {
public:
    std::optional<MoveCameraData> MoveCameraInfo;

protected:
    void OnEnterConditionMet() override;
};

}  // namespace game
