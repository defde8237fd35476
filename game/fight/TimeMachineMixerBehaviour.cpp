/*
 * Moves or pauses the director according to the clips that playback is in. Behaviours and frames
 * are paired by index, and a clip takes part while its weight is above 0. Markers have no branch
 * here, as they act only through their entries in markerClips.
 */
#include "game/fight/TimeMachineMixerBehaviour.h"

#include "engine/core/Log.h"
#include "game/fight/GameManager.h"

namespace game {

using Action = TimeMachineBehaviour::TimeMachineAction;

void TimeMachineMixerBehaviour::ProcessFrame(std::vector<TimeMachineBehaviour>& inputs,
                                             std::span<const engine::ClipFrame> frames) {
    engine::Director* d = director.Get();
    if (!d) return;
    for (size_t i = 0; i < inputs.size() && i < frames.size(); ++i) {
        TimeMachineBehaviour& b = inputs[i];
        if (frames[i].weight <= 0 || b.clipExecuted) continue;
        if (b.action == Action::JumpToTime && b.ConditionMet()) {
            // Not executed: the jump comes again each time playback reaches the clip.
            d->SetTime(b.timeToJumpTo);
        } else if (b.action == Action::JumpToMarker && b.ConditionMet()) {
            const auto it = markerClips.find(b.markerToJumpTo);
            if (it != markerClips.end()) {
                d->SetTime(it->second);
            } else if (!b.missingMarkerReported) {
                // The clip is visited every frame, so the flag keeps this to one log line.
                b.missingMarkerReported = true;
                engine::Log::Error("TimeMachine: no marker \"" + b.markerToJumpTo +
                                   "\" to jump to; playback goes on");
            }
        } else if (b.action == Action::Pause && b.ConditionMet()) {
            if (GameManager* gm = GameManager::Instance()) gm->PauseTimeline(d);
            // After ResumeTimeline playback is still inside this clip, and without the flag it
            // would pause again.
            b.clipExecuted = true;
        }
    }
}

}  // namespace game
