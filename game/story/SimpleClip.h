#pragma once

#include <string>

#include "engine/timeline/PlayableTrack.h"

namespace game {

/// A debug message logged every frame while the clip plays.
struct SimpleClip : engine::PlayableClip {
    std::string message;
};

}  // namespace game
