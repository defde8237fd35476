#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class UIDragComponent;

/// An event panel: confirm button i runs entry i of the UI event's BtnEvents at the
/// target cell, refuse buttons run its FailEvents; either then removes the panel.
class UIComponent : public engine::Component {
public:
    engine::Ref<engine::SceneObject> BtnRoot;
    std::vector<engine::Ref<engine::SceneObject>> allBtns;
    std::vector<engine::Ref<engine::SceneObject>> BtnRefuses;
    engine::Ref<UIDragComponent> drag;
    engine::Ref<engine::SceneObject> targetTrans;  // the cell followed; none when positioned
    engine::Int2 targetGridPos;
    int uiEventId = 0;

    void SetBtnInfo(engine::Int2 gridPos, int eventId);
    void SetBtnInfo(engine::Vec3 localPos, int eventId);
    void SetBtnEvent();
    void OnClickConfirm(int btnIndex);
    void OnClickRefuse();
    void OnDragComplete();

protected:
    void LateUpdate() override;
};

}  // namespace game
