#pragma once

#include <string>

#include "engine/core/Math.h"

namespace game {

/// The run-time copy of a RichTextSwitcherClip.
struct RichTextSwitcherBehaviour {
    engine::Color color = engine::Color::White();
    float fontSize = 14;
    std::string text;
};

}  // namespace game
