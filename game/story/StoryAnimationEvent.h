#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace game {

/// Receives the animation events of timeline templates: `SendEvent` posts one
/// Global_Event, `StopTimeline` a Timeline_Stop.
class StoryAnimationEvent : public engine::Component {
public:
    /// The whole text is one event id.
    void SendEvent(const std::string& eventIds);
    /// `index` names the continue set of the timeline node (decimal text).
    void StopTimeline(const std::string& index);
};

}  // namespace game
