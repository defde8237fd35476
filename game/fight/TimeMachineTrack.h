#pragma once

#include <vector>

#include "game/fight/TimeMachineClip.h"
#include "game/fight/TimeMachineMixerBehaviour.h"

namespace game {

/// Markers, jumps and pauses of the cut-scene that plays it.
class TimeMachineTrack : public engine::ClipTrack<TimeMachineClip> {
public:
    std::vector<TimeMachineBehaviour> behaviours;
    TimeMachineMixerBehaviour mixer;

    void OnGraphCreate(engine::Director& director) override;
    void OnGraphDestroy(engine::Director&) override { behaviours.clear(); }
    void ProcessFrame(engine::Director& director,
                      std::span<const engine::ClipFrame> frames) override;
    /// How the track names a clip: "● label", "↩ 2.5", "↩ label" or "||".
    static std::string ClipName(const TimeMachineClip& clip);
};

}  // namespace game
