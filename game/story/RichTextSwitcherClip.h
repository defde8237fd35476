#pragma once

#include <string>

#include "engine/timeline/PlayableTrack.h"

namespace game {

/// A colour, size and text the bound rich text label switches to by the clip's weight.
struct RichTextSwitcherClip : engine::PlayableClip {
    engine::Color color = engine::Color::White();
    float fontSize = 14;
    std::string text;
};

}  // namespace game
