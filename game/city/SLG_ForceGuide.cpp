/*
 * Turns a press on the button into a call of FinishEvent, adding the click listener at start if
 * the button has none.
 */
#include "game/city/SLG_ForceGuide.h"

#include "engine/scene/SceneObject.h"
#include "game/presentation/UIClickListener.h"

namespace game {

void SLG_ForceGuide::Start() {
    engine::SceneObject* btn = Btn.Get();
    if (!btn) return;
    auto* listener = btn->GetComponent<UIClickListener>();
    if (!listener) listener = btn->AddComponent<UIClickListener>();
    // Get gives null once the guide is gone, so a late click does nothing.
    const engine::Ref<SLG_ForceGuide> self(this);
    listener->SetCallBack([self] {
        if (SLG_ForceGuide* g = self.Get()) g->OnClickEvent();
    });
}

void SLG_ForceGuide::OnClickEvent() {
    if (FinishEvent) {
        auto cb = FinishEvent;  // the callback destroys this guide
        cb();
    }
}

}  // namespace game
