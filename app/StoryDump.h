#pragma once

#include "engine/json/Node.h"

namespace app {

// Dump sections of effects, sound, the guide dialogue and timelines (docs/runner.md).
engine::json::NodePtr EffectsSection();
engine::json::NodePtr SoundSection();
engine::json::NodePtr TalkSection();
engine::json::NodePtr TimelineSection();

}  // namespace app
