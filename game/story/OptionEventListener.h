#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEvents.h"
#include "game/frame/GameEvent.h"

namespace game {

/// On a tap, after `delayTime` seconds, posts `eventType` with `eventIndex` and destroys
/// `root`: a choice button (SELECT_OPTION, its index) or a talk panel (Talk_End).
class OptionEventListener : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::SceneObject> root;
    GameEvent eventType = GameEvent::SELECT_OPTION;
    int eventIndex = -1;
    float delayTime = 0;

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnEventFinish();
};

}  // namespace game
