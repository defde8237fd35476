#include "game/hexmap/HexEventListener.h"

#include "engine/anim/Animator.h"
#include "engine/assets/JsonValues.h"
#include "game/frame/HexGameStarter.h"

namespace game {

bool ReadValue(const engine::json::Node& node, HexEventData& out) {
    if (!node.IsTable()) return false;
    const engine::json::Node* id = node.Find("eventId");
    const engine::json::Node* name = node.Find("animationName");
    HexEventData read;
    if (!id || !name || !engine::ReadValue(*id, read.eventId) ||
        !engine::ReadValue(*name, read.animationName))
        return false;
    out = std::move(read);
    return true;
}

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

void HexEventListener::PlayState(const std::string& state) {
    if (auto* animator = sceneObject().GetComponentInChildren<engine::Animator>(true))
        animator->Play(state);
}

}  // namespace game
