/*
 * Keeps confirm callbacks under numeric tokens and, on a click, lets their results decide between
 * destroying the button and running its refuse events.
 */
#include "game/ui/UISingleButton.h"

#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Link.h"
#include "game/hexmap/GridEventRunner.h"

namespace game {

int UISingleButton::AddConfirm(ConfirmDelegate cb) {
    // The counter is raised first, so the first token is 1.
    m_confirm.emplace_back(++m_nextToken, std::move(cb));
    return m_nextToken;
}

void UISingleButton::RemoveConfirm(int token) {
    std::erase_if(m_confirm, [token](const auto& c) { return c.first == token; });
}

void UISingleButton::OnPointerClick(engine::PointerEventData&) {
    const auto callbacks = m_confirm;  // a callback may add or remove others
    bool refused = false;
    // A refusal does not end the loop, so later callbacks still run; with no callbacks at all the
    // button is removed.
    for (const auto& [token, cb] : callbacks)
        if (cb && !cb()) refused = true;
    if (!refused) {
        engine::Destroy(&sceneObject());
        return;
    }
    const auto events = RefuseEvents;  // an event may remove the button
    for (int id : events)
        Link<GridEventRunner>::Get().DoEvent({0, 0}, id);
}

}  // namespace game
