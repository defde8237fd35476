#pragma once

#include "engine/json/Node.h"

namespace app {

// Dump sections of effects, sound, the guide dialogue and timelines (docs/runner.md).
engine::json::NodePtr EffectsSection();
engine::json::NodePtr SoundSection();
engine::json::NodePtr TalkSection();
engine::json::NodePtr TimelineSection();
/// `story`: the story manager's graph and the display texts of its running nodes.
engine::json::NodePtr StorySection();

}  // namespace app
