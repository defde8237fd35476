/*
 * Runs a callback when an overlay element is clicked and, if switched on, forwards presses,
 * releases and clicks to an element behind it through PassEventThrough. A click is forwarded
 * before the callback runs.
 */
#include "game/presentation/UIClickListener.h"

#include "engine/scene/SceneObject.h"
#include "game/presentation/PassEventThrough.h"

namespace game {
std::string UIClickListener::GetGOPath(const std::string& prefix) const {
    std::string path = prefix;
    // Names are joined without a separator: prefix "x:" on "Button" inside "Panel" gives
    // "x:ButtonPanel".
    for (const engine::SceneObject* o = &sceneObject(); o; o = o->parent())
        path += o->name();
    return path;
}

namespace {
constexpr const char* kClickPrefix = "点击事件穿透到了:";
}  // namespace

void UIClickListener::OnPointerDown(engine::PointerEventData& e) {
    if (PassEventDown)
        PassEventThrough(sceneObject(), root.Get(), e, PassKind::Down, false, kClickPrefix);
}

void UIClickListener::OnPointerUp(engine::PointerEventData& e) {
    if (PassEventDown)
        PassEventThrough(sceneObject(), root.Get(), e, PassKind::Up, false, kClickPrefix);
}

void UIClickListener::OnPointerClick(engine::PointerEventData& e) {
    if (PassEventDown)
        PassEventThrough(sceneObject(), root.Get(), e, PassKind::Click, false, kClickPrefix);
    if (successCb) {
        auto cb = successCb;  // the callback may destroy this widget
        cb();
    }
}

}  // namespace game
