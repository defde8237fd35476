/*
 * Forwards presses and drags from a guide element, and ends the guide step on a release over the
 * target.
 */
#include "game/presentation/UIDragComponent.h"

#include "engine/scene/SceneObject.h"
#include "game/presentation/PassEventThrough.h"

namespace game {
namespace {
constexpr const char* kDragPrefix = "点击事件到了:";
}  // namespace

void UIDragComponent::OnPointerDown(engine::PointerEventData& e) {
    PassEventThrough(sceneObject(), root.Get(), e, PassKind::Down, false, kDragPrefix);
}

void UIDragComponent::OnDrag(engine::PointerEventData& e) {
    // The pointer may have left this element during a drag, so the search must not wait to find it
    // among the hits.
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
