/*
 * Plays one timeline at a time from table data and runs its event rows as playback passes their
 * frames. A request goes through StartTimeline, which first ends what is running; StartOne then
 * creates the object and sets the director, the rows and the cursor curEventIndex, which Update
 * moves forward. Update sees the end when the director's time goes backwards, and EndRunning then
 * fires the rows not reached yet and clears the shared state. Those rows can ask for a timeline
 * themselves, so requests made while ending wait in m_startAfterEnd until the state is clear.
 */
#include "game/events/TimelineMgr.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvTimelineEventCfg.h"
#include "game/config/CsvTimelineResConfig.h"
#include "game/events/GridEventMgr.h"
#include "game/frame/GameMsgMgr.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/ResolutionMgr.h"

namespace game {

using CsvHelper::CsvManager;
using CsvHelper::eCsvType;

namespace {

// A part that is not a whole number counts as 0.
int PartValue(std::string_view part) {
    int v = 0;
    // from_chars takes no leading blank or plus sign and the end check refuses trailing text, so "
    // 5", "5x", an empty part and a number too big for int all give 0.
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    return ec == std::errc() && end == part.data() + part.size() ? v : 0;
}

// Empty parts are kept, so there is always at least one: "1:" gives "1" and an empty part, and an
// empty text gives one empty part. The views point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(sep, from)) != std::string_view::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

}  // namespace

void TimelineMgr::Init() {
    curEventIndex = -1;
    destroyOnEnd = false;
    DestroyTimer = -1;
    GameMsgMgr::GetInstance().AddListener<GameEvent::VeskUpdate>(
        FGEventDelegate<GameEvent::VeskUpdate>::Of<&TimelineMgr::Update>(this));
}

void TimelineMgr::PlayTimeline(int timelineId) {
    engine::Log::Info("播放timeline:" + std::to_string(timelineId));
    // There is a single slot: a second request during the same ending replaces the first.
    if (m_ending) {
        // Started from an event of the ending timeline: after the end processing, so the
        // ending timeline's event index is never reused.
        m_startAfterEnd = timelineId;
        return;
    }
    StartTimeline(timelineId);
}

void TimelineMgr::StartTimeline(int timelineId) {
    // The running timeline ends first. One that its end events ask for starts then and is
    // replaced in turn (its events fire, its object goes), so none is left half-made; the
    // one asked for here plays last.
    for (int replaced = 0; director; ++replaced) {
        EndRunning();
        const int next = std::exchange(m_startAfterEnd, 0);
        // The count starts at 0, so 100 chained timelines are started and the next is dropped. The
        // director is null by then, so the loop ends even when two timelines keep asking for each
        // other.
        if (next && replaced >= kMaxReplaced) {
            engine::Log::Error("timeline " + std::to_string(next) +
                               " not played: " + std::to_string(kMaxReplaced) +
                               " timelines started one another as each ended");
        } else if (next) {
            StartOne(next);
        }
    }
    StartOne(timelineId);
}

void TimelineMgr::StartOne(int timelineId) {
    // With the old timeline's time left here, the first Update could take the new one for
    // finished.
    lastTime = 0;
    const auto* res = CsvManager::GetInstance().GetCsv<CsvHelper::CsvTimelineResConfig>(
        eCsvType::TimelineResConfig);
    const CsvHelper::CsvTLResData* record = res ? res->GetData(timelineId) : nullptr;
    if (!record) {
        engine::Log::Error("Timeline资源表没有timeline:" + std::to_string(timelineId));
        return;
    }
    engine::SceneObject* go = engine::Templates::Instantiate(record->ResPath);
    engine::Director* found = go ? go->GetComponentInChildren<engine::Director>(true) : nullptr;
    // Nothing is stored before the director is found, so a failure leaves no timeline running, and
    // the object just created has to be destroyed here.
    if (!found) {
        engine::Log::Error("Timeline资源找不到或没有Director:" + record->ResPath);
        if (go) engine::Destroy(go);
        return;
    }
    timeLineGo = go;
    director = found;
    playingId = timelineId;
    destroyOnEnd = record->NeedDestroy;
    const auto* events = CsvManager::GetInstance().GetCsv<CsvHelper::CsvTimelineEventCfg>(
        eCsvType::TimelineEventConfig);
    tlEventData = events ? events->GetData(timelineId) : nullptr;
    tlEventHold = CsvManager::GetInstance().Hold(eCsvType::TimelineEventConfig);
    // The cursor is the next row to fire; -1 means there is none, and Update then only watches for
    // the end.
    curEventIndex = tlEventData ? 0 : -1;
    PauseOrResumeTimeline(false);
}

void TimelineMgr::PauseOrResumeTimeline(bool isPause) {
    engine::Director* d = director.Get();
    if (!d) return;
    if (isPause) {
        d->Pause();
    } else if (d->state() == engine::Director::State::Stopped) {
        d->Play();
    } else {
        d->Resume();
    }
    SetPlayEndDestroyEvent(isPause);
}

void TimelineMgr::SetPlayEndDestroyEvent(bool) {
    if (!destroyOnEnd || !director || DestroyTimer == -1) return;
    TimerMgr::GetInstance().UnRegisterUpdateEvent(DestroyTimer);
    DestroyTimer = -1;
}

void TimelineMgr::Update(float) {
    engine::Director* d = director.Get();
    if (!d || d->sceneObject().IsDestroying()) return;
    // Time running backwards, say from 2.9 seconds to 0, marks the end. Nothing may follow in this
    // call, since the end can destroy d or start another timeline.
    if (lastTime > d->time()) {
        OnTimelineEnd();
        return;
    }
    lastTime = d->time();
    if (curEventIndex == -1) return;
    // At 0.51 seconds this is frame 30 (30.6 rounded down). Only the row at the cursor is compared
    // and at most one fires per call, so two rows with the same StartFrame fire in successive
    // calls.
    const int frame = static_cast<int>(std::floor(static_cast<float>(d->time()) / PerFrameTime));
    const CsvHelper::TLEventData* e =
        tlEventData ? tlEventData->GetTLEventData(curEventIndex) : nullptr;
    if (!e) {
        curEventIndex = -1;
    } else if (frame >= e->StartFrame) {
        // Moved on before the row runs: a row that starts another timeline resets the cursor, and
        // adding 1 afterwards would skip that timeline's first row. It also keeps EndRunning from
        // firing this row again.
        ++curEventIndex;
        AnalysisEventParams(*e);
    }
}

void TimelineMgr::OnTimelineEnd() {
    EndRunning();
    if (const int next = std::exchange(m_startAfterEnd, 0)) StartTimeline(next);
}

void TimelineMgr::EndRunning() {
    m_ending = true;
    // The remaining rows fire whatever their StartFrame: with the cursor at 1 of three rows, rows
    // 1 and 2 run and the missing row 3 ends the loop. The cursor can move after the row here
    // because m_ending makes PlayTimeline store the request instead of resetting it.
    while (curEventIndex >= 0) {
        const CsvHelper::TLEventData* e =
            tlEventData ? tlEventData->GetTLEventData(curEventIndex) : nullptr;
        if (!e) {
            curEventIndex = -1;
            break;
        }
        AnalysisEventParams(*e);
        ++curEventIndex;
    }
    m_ending = false;
    director = nullptr;
    tlEventData = nullptr;
    tlEventHold = nullptr;
    playingId = 0;
    // Without destroyOnEnd the object stays in the scene, but this class no longer refers to it.
    if (destroyOnEnd)
        if (engine::SceneObject* go = timeLineGo.Get()) engine::Destroy(go);
    timeLineGo = nullptr;
}

void TimelineMgr::AnalysisEventParams(const CsvHelper::TLEventData& eventData) {
    // "1:0|2:30005" runs type 1 with 0, then type 2 with 30005. A bad piece is logged and skipped
    // while the others still run; an empty EventParams counts as one bad piece.
    for (std::string_view piece : Split(eventData.EventParams, '|')) {
        const auto parts = Split(piece, ':');
        if (parts.size() != 2) {
            engine::Log::Error(
                "Timeline事件表的EventParams配置有问题  index:" + eventData.EventParams +
                " eventId为:" + std::to_string(curEventIndex));
            continue;
        }
        ExecuteEvent(PartValue(parts[0]), PartValue(parts[1]), eventData.PosIndex);
    }
}

engine::Vec3 TimelineMgr::MarkerPosition(int posIndex) const {
    // -1 asks for no marker and gives the origin without a position conversion or an error.
    if (posIndex == -1) return {0, 0, 0};
    const engine::SceneObject* root = timeLineGo.Get();
    const engine::SceneObject* marker =
        root ? engine::FindTimelineMarker(*root, posIndex) : nullptr;
    if (!marker) {
        // The event still runs, at the timeline's own position.
        engine::Log::Error("Timeline找不到位置节点:EventPosRoot/pos" + std::to_string(posIndex));
        return root ? ResolutionMgr::GetInstance().GetUIPosByWorldPos(root->position())
                    : engine::Vec3{0, 0, 0};
    }
    return ResolutionMgr::GetInstance().GetUIPosByWorldPos(marker->position());
}

void TimelineMgr::ExecuteEvent(int eventType, int param, int posIndex) {
    engine::Log::Info("timeline的事件类型:" + std::to_string(eventType) +
                      " 参数:" + std::to_string(param));
    // Only this id range uses the marker position; other ids of type 2 run at cell (0, 0). For
    // type 1, param 0 pauses and any other value resumes, and further types are just logged.
    if (eventType == 2 && param >= 30000 && param <= 39999) {
        GridEventMgr::GetInstance().ExcuteOpenUIEvent(MarkerPosition(posIndex), param);
    } else if (eventType == 2) {
        GridEventMgr::GetInstance().DoEvent({0, 0}, param);
    } else if (eventType == 1) {
        PauseOrResumeTimeline(param == 0);
    }
}

}  // namespace game
