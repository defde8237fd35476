#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Slider;
}

namespace game {

class UIDragComponent;

/// Places its element, every frame after the world has moved, over a world object.
class UIFollow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> TargetFollow;

    /// The local position over `target`, from the main camera and the canvas size.
    static void Follow(engine::SceneObject& element, const engine::SceneObject& target);

protected:
    void LateUpdate() override;
};

/// A one-shot button: a tap runs every confirm callback, then removes the button.
class UISingleButton : public engine::Component, public engine::IPointerClickHandler {
public:
    using ConfirmDelegate = std::function<bool()>;  // the result is not used

    int AddConfirm(ConfirmDelegate cb);
    void RemoveConfirm(int token);
    int confirmCount() const { return static_cast<int>(m_confirm.size()); }

    void OnPointerClick(engine::PointerEventData& e) override;

private:
    std::vector<std::pair<int, ConfirmDelegate>> m_confirm;
    int m_nextToken = 0;
};

/// The loading progress text: "Loading: 12.34%" from a slider of 0 to 1.
class UIPanelLoading : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void OnvalueChanged(float value);
    /// value × 100 cut to two decimals, shortest form ("12.34", "50", "12.3").
    static std::string Percent(float value);

protected:
    void Start() override;
};

/// A plain button that runs grid events at cell (0, 0).
class UIBtnEvent : public engine::Component {
public:
    std::vector<int> clickEvents;
    void OnClickBuild();

protected:
    void Start() override;
};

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
