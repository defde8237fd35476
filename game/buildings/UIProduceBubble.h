#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class BuildingProduce;

/// The bubble over a producing building: an icon and the amounts waiting; a tap collects
/// them, and an icon flies from the bubble to the counter of each resource collected.
class UIProduceBubble : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Label;
    /// Entry n - 1 is the icon of resource type n; the icon shows the first type waiting.
    std::vector<std::string> IconSprites;
    std::string CollectSound;  // an audio path; empty plays none
    float FlyDuration = 0.6f;  // seconds from the bubble to the counter
    /// Run-time: the building whose harvest this shows.
    engine::Ref<BuildingProduce> Producer;

    void Show(const std::map<int, int>& ready);
    void OnPointerClick(engine::PointerEventData& e) override;
    /// The collect sound, and one icon from the bubble to each collected type's counter.
    void FlyToCounters(const std::map<int, int>& collected) const;

private:
    std::string IconOf(int resType) const;
};

}  // namespace game
