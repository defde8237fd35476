/*
 * Turns a tap into a bus event after a delay, then removes the panel.
 */
#include "game/story/OptionEventListener.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/GameMsgMgr.h"

namespace game {

void OptionEventListener::OnPointerClick(engine::PointerEventData&) {
    // The reference covers the wait: if the listener is gone when the delay ends, nothing is
    // posted.
    Invoke(delayTime, [self = engine::Ref<OptionEventListener>(this)] {
        if (OptionEventListener* l = self.Get()) l->OnEventFinish();
    });
}

void OptionEventListener::OnEventFinish() {
    // Copied before the dispatch, since a handler may destroy this component and its `root` member
    // with it.
    engine::Ref<engine::SceneObject> panel = root;
    if (!GameMsgMgr::GetInstance().DispatchAs(eventType, eventIndex))
        engine::Log::Error("OptionEventListener: " + std::string(GameEventName(eventType)) +
                           " does not carry an option index");
    if (engine::SceneObject* o = panel.Get()) engine::Destroy(o);
}

}  // namespace game
