#pragma once

#include "engine/timeline/PlayableTrack.h"

namespace game {

/// A colour and intensity the bound light blends towards by the clip's weight.
struct LightClip : engine::PlayableClip {
    engine::Color color = engine::Color::White();
    float intensity = 1;
};

}  // namespace game
