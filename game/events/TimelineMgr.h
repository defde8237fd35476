#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/config/TableHold.h"
#include "game/frame/BaseSingleton.h"
#include "game/frame/GameEvent.h"

namespace engine {
class Director;
class SceneObject;
}  // namespace engine
namespace CsvHelper {
struct TLEventData;
struct TimelineEventData;
}  // namespace CsvHelper

namespace game {

/// Plays the configured timelines one at a time and fires their table events at their
/// frames: pause, resume, or a grid event, optionally at a marker of the timeline object.
class TimelineMgr : public game::BaseSingleton<TimelineMgr> {
public:
    static constexpr float PerFrameTime = 1.0f / 60.0f;

    engine::Ref<engine::Director> director;
    engine::Ref<engine::SceneObject> timeLineGo;
    bool destroyOnEnd = false;
    int DestroyTimer = -1;
    double lastTime = 0;
    const CsvHelper::TimelineEventData* tlEventData = nullptr;
    CsvHelper::TableHold tlEventHold;  // keeps tlEventData's table while it plays
    int curEventIndex = -1;
    int playingId = 0;  // the id of the timeline being played, for the runner's dump

    void Init() override;
    void PlayTimeline(int timelineId);
    void PauseOrResumeTimeline(bool isPause);
    void SetPlayEndDestroyEvent(bool cancelEvent);
    void Update(float dt);
    void OnTimelineEnd();
    void AnalysisEventParams(const CsvHelper::TLEventData& eventData);
    void ExecuteEvent(int eventType, int param, int posIndex);

private:
    friend class game::BaseSingleton<TimelineMgr>;
    TimelineMgr() = default;

    engine::Vec3 MarkerPosition(int posIndex) const;
    void StartTimeline(int timelineId);  // PlayTimeline without its log line
    void StartOne(int timelineId);       // with nothing running
    void EndRunning();                   // OnTimelineEnd without starting what it asked for
    static constexpr int kMaxReplaced = 100;
    bool m_ending = false;    // inside OnTimelineEnd
    int m_startAfterEnd = 0;  // a timeline asked for by an event fired while ending
};

}  // namespace game
