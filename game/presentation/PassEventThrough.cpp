/*
 * Walks the raycast hits under the pointer, delivers the event to the first eligible one and
 * returns it. The walk ends there, whether or not a handler took the event.
 */
#include "game/presentation/PassEventThrough.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {

// An object counts as inside its own tree; a null object is outside.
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
    // Without fromStart, hits listed before self are passed over until self turns up. If self is
    // not among the hits, nothing is delivered.
    bool eligible = fromStart;
    for (engine::SceneObject* o : engine::PointerEvents::RaycastAll(e.position)) {
        if (o == &self) {
            eligible = true;
            continue;
        }
        // An element of this component's own tree would hand the event straight back to it.
        if (!eligible || InTree(o, root) || InTree(o, &self)) continue;
        engine::Log::Warning(prefix + o->name());
        // Deliver's result is not used: the caller gets the element that was hit, not the object
        // that handled the event.
        Deliver(o, e, kind);
        return o;
    }
    return nullptr;
}

}  // namespace game
