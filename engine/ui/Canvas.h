#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

/// The root of a UI tree, covering the whole screen. Canvas units are screen pixels
/// divided by `scaleFactor()`, which follows the screen's size against the reference
/// resolution: width and height are blended by `matchWidthOrHeight` (0 width, 1 height)
/// on a logarithmic scale, so a screen twice the reference in both directions gets 2.
/// Elements draw in tree order (later siblings and children over earlier ones); canvases
/// draw by `sortingOrder`, higher ones over lower ones.
class Canvas : public Component {
public:
    Vec2 referenceResolution;  // zero: the package's reference resolution
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float scaleFactor() const;
    /// The canvas's size in canvas units.
    Vec2 size() const;
    UIFrame RootFrame() const;

    /// Every element under a screen point with a Graphic that takes touches, front to
    /// back, over every enabled canvas.
    static void RaycastAll(Vec2 screen, std::vector<SceneObject*>& out);

    struct DrawItem {
        const Graphic* graphic;
        Rect screen;  // pixels, (0, 0) at the bottom left
    };
    /// The enabled graphics of every enabled canvas, in the order to draw them.
    static void CollectDrawItems(std::vector<DrawItem>& out);

    /// The enabled canvases, back to front.
    static std::vector<Canvas*> All();

    /// The local position, relative to the canvas centre, of a viewport point (0..1 across
    /// the screen) on a canvas of `uiSize` units: how a UI element follows a world object.
    static Vec3 ViewportToCanvasLocal(Vec3 viewport, Vec2 uiSize) {
        return {(viewport.x - 0.5f) * uiSize.x, (viewport.y - 0.5f) * uiSize.y, 0};
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Registers the canvas, rect transforms and widgets for scene and template files.
void RegisterUIComponents();

}  // namespace engine
