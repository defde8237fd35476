#include "game/presentation/UIClickListener.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {

bool InTree(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

engine::SceneObject* Deliver(engine::SceneObject* target, engine::PointerEventData& e,
                             PassKind kind) {
    using engine::PointerEvents;
    switch (kind) {
        case PassKind::Down:
            return PointerEvents::ExecuteDown(target, e);
        case PassKind::Up:
            return PointerEvents::ExecuteUp(target, e);
        case PassKind::Click:
            return PointerEvents::ExecuteClick(target, e);
        case PassKind::Drag:
            return PointerEvents::ExecuteDrag(target, e);
    }
    return nullptr;
}

}  // namespace

engine::SceneObject* PassEventThrough(engine::SceneObject& self, engine::SceneObject* root,
                                      engine::PointerEventData& e, PassKind kind, bool fromStart,
                                      const std::string& prefix) {
    if (!root) return nullptr;
    bool eligible = fromStart;
    for (engine::SceneObject* o : engine::PointerEvents::RaycastAll(e.position)) {
        if (o == &self) {
            eligible = true;
            continue;
        }
        if (!eligible || InTree(o, root)) continue;
        engine::Log::Warning(prefix + o->name());
        Deliver(o, e, kind);
        return o;
    }
    return nullptr;
}

std::string UIClickListener::GetGOPath(const std::string& prefix) const {
    std::string path = prefix;
    for (const engine::SceneObject* o = &sceneObject(); o; o = o->parent())
        path += o->name();
    return path;
}

namespace {
constexpr const char* kClickPrefix = "点击事件穿透到了:";
constexpr const char* kDragPrefix = "点击事件到了:";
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

void UIDragComponent::OnPointerDown(engine::PointerEventData& e) {
    PassEventThrough(sceneObject(), root.Get(), e, PassKind::Down, false, kDragPrefix);
}

void UIDragComponent::OnDrag(engine::PointerEventData& e) {
    PassEventThrough(sceneObject(), root.Get(), e, PassKind::Drag, true, kDragPrefix);
}

void UIDragComponent::OnPointerUp(engine::PointerEventData& e) {
    const engine::SceneObject* end = EndPoint.Get();
    if (!end) return;
    bool overEnd = false;
    for (engine::SceneObject* o : engine::PointerEvents::RaycastAll(e.position))
        overEnd = overEnd || o == end;
    if (!overEnd) return;
    PassEventThrough(sceneObject(), root.Get(), e, PassKind::Up, false, kDragPrefix);
    if (CompleteAction) {
        auto cb = CompleteAction;
        cb();
    }
}

}  // namespace game
