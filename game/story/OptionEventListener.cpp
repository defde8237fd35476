#include "game/story/OptionEventListener.h"

#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/GameMsgMgr.h"

namespace game {

void OptionEventListener::OnPointerClick(engine::PointerEventData&) {
    Invoke(delayTime, [self = engine::Ref<OptionEventListener>(this)] {
        if (OptionEventListener* l = self.Get()) l->OnEventFinish();
    });
}

void OptionEventListener::OnEventFinish() {
    engine::Ref<engine::SceneObject> panel = root;
    GameMsgMgr::GetInstance().DispatchEvent(eventType, eventIndex);
    if (engine::SceneObject* o = panel.Get()) engine::Destroy(o);
}

}  // namespace game
