/*
 * Recomputes the element's scale from the parent's canvas width when enabled and on each frame.
 */
#include "game/ui/UIFitWidth.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UIFitWidth::Fit() {
    const engine::SceneObject* parent = sceneObject().parent();
    engine::UIFrame frame;
    if (!parent || DesignWidth <= 0 || !engine::UIFrame::Of(*parent, frame)) return;
    const float width = frame.CanvasRect().width;
    // With DesignWidth 1280, a width of 960 gives 0.75, and 1600 is capped at 1.
    const float s = width > 0 ? std::min(1.0f, width / DesignWidth) : 1.0f;
    const engine::Vec3 scale = sceneObject().localScale();
    if (scale.x != s || scale.y != s) sceneObject().SetLocalScale({s, s, scale.z});
}

}  // namespace game
