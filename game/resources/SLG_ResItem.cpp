/*
 * Shows one resource's name and amount in a label. OnEnable reads both from ResourceMgr, and from
 * Start to OnDestroy the bus event keeps the amount current, also while the object is disabled.
 */
#include "game/resources/SLG_ResItem.h"

#include "game/frame/GameMsgMgr.h"
#include "game/resources/ResourceMgr.h"

namespace game {

void SLG_ResItem::OnEnable() {
    const ResourceMgr& res = ResourceMgr::GetInstance();
    ResName = res.GetResName(BindResType);
    ResCount = res.GetResCount(BindResType);
    if (engine::Text* label = ShowText.Get()) label->text = std::to_string(ResCount);
    RefreshText();
}

void SLG_ResItem::Start() {
    GameMsgMgr::GetInstance().AddListener<GameEvent::ResChanged>(
        FGEventDelegate<GameEvent::ResChanged>::Of<&SLG_ResItem::OnResChanged>(this));
    m_listening = true;
}

void SLG_ResItem::OnDestroy() {
    // An object destroyed before Start ran has no listener to remove.
    if (!m_listening) return;
    GameMsgMgr::GetInstance().RemoveListener<GameEvent::ResChanged>(
        FGEventDelegate<GameEvent::ResChanged>::Of<&SLG_ResItem::OnResChanged>(this));
}

void SLG_ResItem::RefreshText() {
    if (engine::Text* label = ShowText.Get())
        label->text = ResName + ":" + std::to_string(ResCount);
}

void SLG_ResItem::OnResChanged(ResChangedData* data) {
    if (!data) return;
    // Takes the final amount instead of adding the variation, so the count cannot drift if an
    // event was missed.
    if (data->resType == BindResType) ResCount = data->finalValue;
    RefreshText();
}

}  // namespace game
