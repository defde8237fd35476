#pragma once

#include <string>

#include "game/story/BaseEventNode.h"

namespace engine {
class SceneObject;
}

namespace game {

class SceneEventListener2;

/// What the city guide's node kinds share: once their enter events have come they look up
/// the buildings they work on by id. Until every one of them is registered the node does
/// nothing at all and keeps waiting (a building made in this frame registers when it
/// starts, in the next); if one is still missing a frame later, an error line names the
/// node and the id.
class CityGuideNode : public BaseEventNode {
public:
    void OnEnter() final;
    void UpdateNode(float time) final;

protected:
    void OnEnterConditionMet() final;
    /// Resets the kind's run-time fields; runs before the event-gated entry.
    virtual void ResetRunTime() {}
    /// Starts the work; false, having changed nothing, when a building is missing (its id
    /// through `Missing`).
    virtual bool TryStart() = 0;
    /// Ticks once the work has started.
    virtual void Tick(float) {}

    /// The registered building of `id` (with that object name when given); null after
    /// noting the id as missing.
    engine::SceneObject* Target(int buildingId, const std::string& objectName = {});
    static SceneEventListener2* ListenerOf(engine::SceneObject* building);
    /// Leaves the Global_Event listening of the event-gated entry (for finishes of a
    /// kind's own).
    void StopListening();

private:
    bool m_waitingForTarget = false;
    bool m_reported = false;
    long long m_failedFrame = 0;
    int m_missingId = 0;
};

}  // namespace game
