#pragma once

#include <string>

#include "engine/timeline/PlayableTrack.h"

namespace game {

/// A line of dialogue on a cut-scene; with `hasToPause` the cut-scene waits at its end.
struct DialogueClip : engine::PlayableClip {
    std::string characterName;
    std::string dialogueLine;
    int dialogueSize = 0;
    bool hasToPause = false;
};

}  // namespace game
