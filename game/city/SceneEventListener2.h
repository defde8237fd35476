#pragma once

#include <functional>
#include <optional>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/city/CityFootprint.h"
#include "game/city/OperationType.h"

namespace engine {
class Animator;
}

namespace game {

/// A building of the square-cell city: its rectangle on the grid (centre and size in
/// cells), its registry id and the one operation the guide offers on it now. The city's
/// touch surface hands it presses, drags, releases and clicks: a tap opens the widget of
/// its operation, a building being placed or merged follows the finger on the grid.
class SceneEventListener2 : public engine::Component {
public:
    engine::Vec2 CenterPos;
    int xSize = 1;
    int ySize = 1;
    int BuildingId = 0;
    engine::Ref<engine::SceneObject> OperationUIRoot;  // anchor of the operation widgets
    OperationType curOperation = OperationType::无;
    bool is2D = false;  // no grid snap at start
    std::function<void()> ClickCallBack;
    engine::Ref<engine::Animator> animator;
    engine::Vec3 dragPosOffset;
    std::function<void(SceneEventListener2*)> PointerUpCallBack;
    engine::Vec2 originalPos;
    engine::Ref<engine::SceneObject> BuildOperationUI;
    /// The cells the registry marked taken for it, freed when it is unregistered.
    std::optional<CityFootprint> m_markedCells;

    void SetCenterPos(engine::Vec2 pos);
    void OnCenterPosChanged();
    void SavePosData();
    bool CheckIsOverlap(const SceneEventListener2& other) const;
    void ResetToOriginalPosition();
    bool CanDrag() const;
    CityFootprint Footprint() const { return CityFootprint::Of(CenterPos, xSize, ySize); }

    virtual void OnPointerDown(engine::PointerEventData& e);
    virtual void OnDrag(engine::PointerEventData& e);
    virtual void OnPointerUp(engine::PointerEventData& e);
    virtual void OnClick();

    void LoadBuildUI(std::function<void()> OKCb, std::function<void()> FailCb);
    engine::SceneObject* LoadBuildingUI(const engine::TemplateRef& prefab,
                                        std::function<void()> successCb,
                                        std::function<void()> failCb, bool showMask);
    void PlayDestroyEffect();
    void SetCurOperation(OperationType op) { curOperation = op; }
    void SetOperationCallBack(std::function<void()> cb) { ClickCallBack = std::move(cb); }
    void SetDragCallBack(std::function<void(SceneEventListener2*)> cb) {
        PointerUpCallBack = std::move(cb);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
