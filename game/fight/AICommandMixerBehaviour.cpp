#include "game/fight/AICommandMixerBehaviour.h"

namespace game {

void AICommandMixerBehaviour::ProcessFrame(Platoon* platoon,
                                           std::vector<AICommandBehaviour>& inputs,
                                           std::span<const engine::ClipFrame> frames) {
    trackBinding = platoon;
    if (!platoon) return;
    if (!firstFrameHappened) {
        defaultPositions = platoon->GetCurrentPositions();
        firstFrameHappened = true;
    }
    // The game always runs here: the editor's preview of the movement has no place in it.
    for (size_t i = 0; i < inputs.size() && i < frames.size(); ++i) {
        AICommandBehaviour& b = inputs[i];
        if (frames[i].weight <= 0 || b.commandExecuted) continue;
        platoon->ExecuteCommand(AICommand(b.commandType, b.targetPosition, b.targetUnit.Get()));
        b.commandExecuted = true;
    }
}

}  // namespace game
