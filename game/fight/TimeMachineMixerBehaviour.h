#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/timeline/PlayableTrack.h"
#include "game/fight/TimeMachineBehaviour.h"

namespace game {

/// Runs over the clips of a TimeMachineTrack each frame: jumps the director back while a
/// clip's condition holds, pauses it once, and keeps the markers' times.
class TimeMachineMixerBehaviour {
public:
    std::map<std::string, double> markerClips;
    engine::Ref<engine::Director> director;

    void OnPlayableCreate(engine::Director& d) { director = &d; }
    void ProcessFrame(std::vector<TimeMachineBehaviour>& inputs,
                      std::span<const engine::ClipFrame> frames);
};

}  // namespace game
