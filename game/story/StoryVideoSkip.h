#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

/// On the video surface: a tap, or Space, Return or Escape, ends the clip that plays, as
/// if it had reached its end.
class StoryVideoSkip : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& e) override;
    /// Ends the playing clip; false when none plays.
    static bool Skip();

protected:
    void Update() override;
};

}  // namespace game
