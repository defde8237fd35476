#pragma once

#include "engine/assets/TemplateRef.h"

namespace game {

/// What a timeline node plays: a template carrying a Director.
struct TimelineData {
    engine::TemplateRef TimelinePrefab;
    double Duration = 0;  // seconds; the template's Director duration, when the graph loads
    int progress = 0;     // percentage played, while the node runs

    int Progress() const { return progress; }
};

}  // namespace game
