#pragma once

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/frame/BaseSingleton.h"

namespace game {

/// Executes numbered grid events at cells; the id's range picks the kind of action.
/// Everything runs synchronously and depth first: an event that runs others finishes them
/// before its own next step.
class GridEventMgr : public BaseSingleton<GridEventMgr> {
public:
    /// Action types of a grid event row's pairs.
    enum class EventType : int {
        ChangeCloudStatus = 1,
        ChangeGroundStatus = 2,
        ShakeCloud = 3,
        LoadItem = 4,
        TriggerEvent = 5,
        BuildingDamagedStatus = 6,
        CameraMove = 7,
        RemoveBuilding = 8,  // ours: param 1 pays the building's RemoveGainRes, 0 does not
        End,                 // one past the last type; new types go above it
    };

    /// True for the types the dispatcher knows (the checker warns about the others).
    static constexpr bool IsKnownEventType(int type) {
        return type >= static_cast<int>(EventType::ChangeCloudStatus) &&
               type < static_cast<int>(EventType::End);
    }

    /// Events running inside one another deeper than this are cut (a guard for the stack).
    static constexpr int kMaxDepth = 1000;

    /// Fires the starter's StartEvents at cell (0, 0), in list order.
    void Init() override;
    void DoEvent(engine::Int2 gridPos, int eventId);
    /// A UI event placed inside a timeline rather than at a cell.
    void ExcuteOpenUIEvent(engine::Vec3 localPos, int eventId);

    void ExcuteSoundEvent(engine::Int2 gridPos, int eventId);
    void ExcuteTalkEvent(engine::Int2 gridPos, int eventId);
    void ExcuteAnimatorEvent(engine::Int2 gridPos, int eventId);
    void ExcutePanelEvent(int eventId);
    void ExcuteBuildingEvent(engine::Int2 gridPos, int eventId);
    void ExcutePlayerEvent(engine::Int2 gridPos, int eventId);
    void ExcuteTimelineEvent(engine::Int2 gridPos, int eventId);
    void ExcuteOpenUIEvent(engine::Int2 gridPos, int eventId);
    void ExcuteAnimeEvent(engine::Int2 gridPos, int eventId);
    void ExcuteGridEvent(engine::Int2 gridPos, int eventId);

private:
    friend class BaseSingleton<GridEventMgr>;
    GridEventMgr() = default;

    // The DoEvent calls running now, one inside another: cell and event id.
    std::vector<std::pair<engine::Int2, int>> m_running;
    bool m_unwinding = false;  // the chain was cut at the limit: the calls running end at once
};

}  // namespace game
