#pragma once

#include <climits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class TouchConsumer;

/// The touch surface of the hex game, behind the UI. Presses, drags and releases go first
/// to the placement preview, then to the building registry; what neither consumes becomes
/// a camera pan (drag) or a tap on a cell (press and release on one cell, no drag), posted
/// on the bus as ClickEvent. Each consumer is handed the press's hits on its own layer.
class InputMgr : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
public:
    static InputMgr* GetInsatnce() { return instance.Get(); }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData&) override {}

    /// Set by the preview and the registry when they start; null takes them away.
    static void SetPreviewConsumer(TouchConsumer* consumer);
    static void SetBuildingConsumer(TouchConsumer* consumer);

    inline static engine::Ref<InputMgr> instance;
    bool isPressing = false;
    std::vector<engine::RaycastHit> allRayHits;
    int hitBuildCount = 0;
    float longPressLimit = 2;  // not read
    engine::Int2 SignPos{INT_MIN, INT_MIN};
    engine::Int2 SelectGridIndex{INT_MIN, INT_MIN};

protected:
    void Awake() override;
    void OnEnable() override;

private:
    int CastInto(const engine::Ray& ray, int layer);
    /// The hits of the last cast, handed to the consumer asked next.
    std::span<const engine::RaycastHit> LayerHits() const;
};

}  // namespace game
