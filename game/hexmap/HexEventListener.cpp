/*
 * Passes animator grid events on to a model's animator. A listener joins the starter's list when
 * it starts; without a starter it is not registered.
 */
#include "game/hexmap/HexEventListener.h"

#include "engine/anim/Animator.h"
#include "game/frame/HexGameStarter.h"

namespace game {

void HexEventListener::Start() {
    if (HexGameStarter* starter = HexGameStarter::GetInstance())
        starter->EventListeners.Add(engine::Ref<HexEventListener>(this));
}

void HexEventListener::OnEvent(int eventId) {
    for (const HexEventData& entry : DataList)
        if (entry.eventId == eventId) PlayState(entry.animationName);
}

}  // namespace game

namespace game {

// Without an animator on the object or below, the event is ignored.
void HexEventListener::PlayState(const std::string& state) {
    if (auto* animator = sceneObject().GetComponentInChildren<engine::Animator>(true))
        animator->Play(state);
}

}  // namespace game
