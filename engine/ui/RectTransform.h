#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// The placement of a UI element inside its parent's rectangle, in canvas units.
///
/// The anchors (0..1 of the parent's rectangle) give a reference rectangle; the element's
/// size is that rectangle's size plus `sizeDelta` (so with equal anchors it is just
/// `sizeDelta`). `pivot` (0..1 of the element) is the point that sits at the anchor
/// reference point plus the object's local position (x, y), and the object's local scale
/// (x, y) scales the element and everything under it about that point. Rotation is not
/// read. An object under a canvas without a RectTransform fills its parent.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    /// Offset of the pivot from the anchor reference point: the object's local (x, y).
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// Stretches over the whole parent (anchors 0 and 1, no size change).
    void Stretch();

    /// The rectangle in canvas units (origin at the canvas's bottom left), scales included.
    Rect CanvasRect() const;
    /// The rectangle in screen pixels; a zero rectangle outside a canvas.
    Rect ScreenRect() const;
};

/// A 2D placement of one element: canvas point = offset + scale * local point, and the
/// element's rectangle in its own local frame.
struct UIFrame {
    Vec2 offset;
    Vec2 scale{1, 1};
    Rect local;

    Vec2 ToCanvas(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    /// The local point at canvas point `p` (a zero scale maps everything to the offset).
    Vec2 ToLocal(Vec2 p) const;
    /// The local point of `o`'s pivot in this frame, `o` being the element it places (the
    /// rectangle's centre for an object without a RectTransform).
    Vec2 Pivot(const SceneObject& o) const;
    Rect CanvasRect() const;
    /// The frame of `child` (which may have no RectTransform) placed in this one.
    UIFrame Child(const SceneObject& child) const;
    /// The frame of `o` in the canvas it lies under; false when it lies under none.
    static bool Of(const SceneObject& o, UIFrame& out);
};

}  // namespace engine
