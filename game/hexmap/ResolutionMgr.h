#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "game/frame/BaseSingleton.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Maps between the screen, the UI canvas and the ground plane, and sets scene layers.
class ResolutionMgr : public game::BaseSingleton<ResolutionMgr> {
public:
    /// Screen size in pixels and the size of the UI canvas root "UIRoot".
    void Init() override;

    /// The main camera's ray through a screen point (pixels, (0, 0) bottom left).
    engine::Ray GetTouchScreenRay(engine::Vec2 screenPos) const;
    /// Where that ray meets the ground plane y = 0.
    engine::Vec3 ScreenPos2PlanePos(engine::Vec2 screenPos) const;
    /// Canvas units relative to the canvas centre of a world point.
    engine::Vec3 GetUIPosByWorldPos(engine::Vec3 worldPos) const;
    /// The layer mask of one layer: 1 << (layer mod 32).
    static int GetLayerNum(int layer);
    /// Puts `go` on `layer`, and with `recursion` every descendant too; nothing for null.
    static void SetLayer(engine::SceneObject* go, int layer, bool recursion);

    /// The UI canvas's size now: a window resized since Init has a canvas of another size
    /// (UISize keeps the one at Init). UISize without a canvas.
    engine::Vec2 CurrentUISize() const;

    engine::Vec2 ScreenSize;
    engine::Vec2 UISize;

private:
    engine::Ref<engine::Canvas> m_canvas;
    friend class game::BaseSingleton<ResolutionMgr>;
    ResolutionMgr() = default;
};

}  // namespace game
