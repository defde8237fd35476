#pragma once

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "game/frame/GameEvent.h"

namespace game {

/// A button that buys a building (a shop card): while the player owns less than the
/// cost of `BuildId` at `Level` asks for, its graphics and its children's are tinted with
/// `PoorTint`, its Button takes no clicks and a tap runs `RefuseEvents` (grid events at
/// cell (0, 0), a tip panel) instead. Follows every resource change. The same holds while
/// the player owns as many of the type as `MaxNumByLevel` allows: then `CapText` (shown
/// only then) gives the reason and a tap runs `CapEvents`.
class UIBuildCost : public engine::Component, public engine::IPointerClickHandler {
public:
    int BuildId = 0;
    int Level = 1;
    engine::Color PoorTint{0.55f, 0.55f, 0.55f, 1};
    std::vector<int> RefuseEvents;
    engine::Ref<engine::Text> CapText;
    std::vector<int> CapEvents;

    bool affordable() const { return m_affordable; }
    bool capped() const { return m_capped; }
    void Refresh();
    void OnResChanged(ResChangedData* data);
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Each graphic's own colour, taken at the first refresh.
    std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>> m_colors;
    bool m_taken = false;
    bool m_affordable = true;
    bool m_capped = false;
    bool m_listening = false;
};

}  // namespace game
