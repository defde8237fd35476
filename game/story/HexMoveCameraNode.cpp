/*
 * Sends the hex camera to the configured cell once the awaited events are in; without move data it
 * logs an error instead.
 */
#include "game/story/HexMoveCameraNode.h"

#include "engine/core/Log.h"
#include "game/hexmap/CameraMgr.h"

namespace game {

void HexMoveCameraNode::OnEnterConditionMet() {
    if (!MoveCameraInfo) {
        engine::Log::Error("HexMoveCameraNode " + name + ": no MoveCameraInfo");
        return;
    }
    CameraMgr::GetInstance().MoveTo(MoveCameraInfo->POS, MoveCameraInfo->durationMS);
}

}  // namespace game
