/*
 * Keeps a shop card's colours, button and cap text in step with what BuildMgr allows. OnEnable and
 * the ResChanged message both lead to Refresh, which stores its verdict in m_capped and
 * m_affordable; OnPointerClick reads these to choose which events to run.
 */
#include "game/buildings/UIBuildCost.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/buildings/BuildMgr.h"
#include "game/frame/GameMsgMgr.h"
#include "game/frame/Link.h"
#include "game/hexmap/GridEventRunner.h"

namespace game {

void UIBuildCost::OnEnable() {
    Refresh();
}

void UIBuildCost::Start() {
    GameMsgMgr::GetInstance().AddListener<GameEvent::ResChanged>(
        FGEventDelegate<GameEvent::ResChanged>::Of<&UIBuildCost::OnResChanged>(this));
    m_listening = true;
}

void UIBuildCost::OnDestroy() {
    // A card destroyed before its Start never registered, so there is nothing to remove.
    if (!m_listening) return;
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::ResChanged>(
        FGEventDelegate<GameEvent::ResChanged>::Of<&UIBuildCost::OnResChanged>(this));
}

void UIBuildCost::Refresh() {
    // The colours are read once, before the first tint. Reading them again would take tinted
    // values for the originals, and a channel of 1 would sink to 0.55, then 0.3025.
    if (!m_taken) {
        // The reason stays bright over the greyed card.
        for (engine::Graphic* g : sceneObject().GetComponentsInChildren<engine::Graphic>(true))
            if (g != CapText.Get()) m_colors.emplace_back(g, g->color);
        m_taken = true;
    }
    const BuildMgr& mgr = BuildMgr::GetInstance();
    // The cap comes first: a capped card counts as not affordable, however much the player owns.
    m_capped = !mgr.CheckNumCanBuild(BuildId);
    m_affordable = !m_capped && mgr.CheckResCanBuild(BuildId, Level);
    if (engine::Text* reason = CapText.Get()) {
        reason->sceneObject().SetActive(m_capped);
        // A negative maximum is shown as 0.
        const int max = mgr.GetBuildMaxNum(BuildId);
        reason->text = "已达上限 " + std::to_string(mgr.GetBuildNum(BuildId)) + "/" +
                       std::to_string(std::max(max, 0));
    }
    for (auto& [graphic, own] : m_colors) {
        if (engine::Graphic* g = graphic.Get())
            g->color = m_affordable ? own
                                    : engine::Color{own.r * PoorTint.r, own.g * PoorTint.g,
                                                    own.b * PoorTint.b, own.a * PoorTint.a};
    }
    if (auto* button = sceneObject().GetComponent<engine::Button>())
        button->interactable = m_affordable;
}

void UIBuildCost::OnResChanged(ResChangedData*) {
    Refresh();
}

// A capped card without CapEvents falls back to RefuseEvents.
void UIBuildCost::OnPointerClick(engine::PointerEventData&) {
    if (m_affordable) return;  // the Button's own click buys
    // Copies: an event may remove the card.
    const auto events = m_capped && !CapEvents.empty() ? CapEvents : RefuseEvents;
    for (int id : events)
        Link<GridEventRunner>::Get().DoEvent({0, 0}, id);
}

}  // namespace game
