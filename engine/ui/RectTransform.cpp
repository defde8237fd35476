/*
 * Works out where an element lies from its anchors, pivot, size change and its object's local
 * position and scale. UIFrame::Of climbs to the nearest Canvas, then applies Child once per level
 * on the way down, and CanvasRect and ScreenRect read the resulting frame. No result is kept, so a
 * query walks the parents again and sees the values of that moment.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = sceneObject().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec3 old = sceneObject().localPosition();
    sceneObject().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

Rect UIFrame::CanvasRect() const {
    const Vec2 a = ToCanvas({local.x, local.y});
    const Vec2 b = ToCanvas({local.xMax(), local.yMax()});
    // A negative scale swaps the corners, hence min and abs: with offset 0 and scale -1, a local
    // span of 10 to 30 gives x -30 and width 20.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UIFrame UIFrame::Child(const SceneObject& child) const {
    const auto* rt = child.GetComponent<RectTransform>();
    if (!rt) return *this;
    const Rect& p = local;
    const Vec2 aMin{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
    const Vec2 aMax{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
    const Vec2 size{aMax.x - aMin.x + rt->sizeDelta.x, aMax.y - aMin.y + rt->sizeDelta.y};
    const Vec3 lp = child.localPosition();
    const Vec2 pivotPos{aMin.x + (aMax.x - aMin.x) * rt->pivot.x + lp.x,
                        aMin.y + (aMax.y - aMin.y) * rt->pivot.y + lp.y};
    const Vec3 ls = child.localScale();
    UIFrame f;
    f.local = {pivotPos.x - size.x * rt->pivot.x, pivotPos.y - size.y * rt->pivot.y, size.x,
               size.y};
    // canvas = parent(pivot + (p - pivot) * ls)
    f.scale = {scale.x * ls.x, scale.y * ls.y};
    // Keeps the pivot where the parent frame puts it. With parent offset 0 and scale 1, pivot 50
    // and local scale 2, the offset is -50, so local point 50 maps to -50 + 2 * 50 = 50.
    f.offset = {offset.x + scale.x * pivotPos.x * (1 - ls.x),
                offset.y + scale.y * pivotPos.y * (1 - ls.y)};
    return f;
}

Vec2 UIFrame::ToLocal(Vec2 p) const {
    return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0,
            scale.y != 0 ? (p.y - offset.y) / scale.y : 0};
}

Vec2 UIFrame::Pivot(const SceneObject& o) const {
    const auto* rt = o.GetComponent<RectTransform>();
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    return {local.x + pivot.x * local.width, local.y + pivot.y * local.height};
}

bool UIFrame::Of(const SceneObject& o, UIFrame& out) {
    // Walk up to the canvas, then place each level on the way down.
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* p = &o; p; p = p->parent()) {
        // The canvas's own object stays out of the chain, since RootFrame already places it.
        if ((canvas = p->GetComponent<Canvas>())) break;
        chain.push_back(p);
    }
    if (!canvas) return false;
    out = canvas->RootFrame();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out = out.Child(**it);
    return true;
}

Rect RectTransform::CanvasRect() const {
    UIFrame f;
    return UIFrame::Of(sceneObject(), f) ? f.CanvasRect() : Rect{};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    if (!canvas) return {};
    const Rect r = CanvasRect();
    const float s = canvas->scaleFactor();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace engine
