#pragma once

#include <span>

#include "engine/physics/Physics.h"
#include "engine/ui/PointerEvents.h"

namespace game {

/// What the placement preview and the building registry offer the map's touch input: each
/// returns true when it consumed the event. They hand themselves to InputMgr
/// (SetPreviewConsumer, SetBuildingConsumer) when they are initialised.
class TouchConsumer {
public:
    /// The press's ray hits on the consumer's own layer, nearest first; empty for none.
    using RayHits = std::span<const engine::RaycastHit>;

    virtual ~TouchConsumer() = default;
    virtual bool HandleClickDownEvent(engine::PointerEventData& e, RayHits hits) = 0;
    virtual bool HandleDragEvent(engine::PointerEventData& e) = 0;
    virtual bool HandleClickUpEvent(engine::PointerEventData&) { return false; }
    /// The preview: true when it is active and its building is selected; the release
    /// then clears the selected flag (and does nothing else).
    virtual bool ReleaseSelected() { return false; }
};

}  // namespace game
