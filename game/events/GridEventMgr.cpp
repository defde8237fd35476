/*
 * Runs numbered game events: DoEvent takes a cell and an event id, and the id's range picks the
 * handler that passes the work to the map, building, UI, sound, camera or timeline side. Grid
 * events apply a list of actions to a set of cells. Some of those actions, and guided building
 * previews, call DoEvent again, so events nest. The list of running events and the unwinding flag
 * are shared by the whole nest, and they are what stops cycles and overlong chains.
 */
#include "game/events/GridEventMgr.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/BuildingBase.h"
#include "game/config/CsvAnimeEventConfig.h"
#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvBuildingEventConfig.h"
#include "game/config/CsvGridEventConfig.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapAreaConfig.h"
#include "game/config/CsvPlayerEventConfig.h"
#include "game/config/CsvSoundEventConfig.h"
#include "game/config/CsvTalkEventConfig.h"
#include "game/config/CsvUIEventConfig.h"
#include "game/events/TimelineMgr.h"
#include "game/frame/HexGameStarter.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/EffectMgr.h"
#include "game/hexmap/HexEventListener.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/HexMapStat.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/hexmap/PlayerMgr.h"
#include "game/presentation/SoundManager.h"
#include "game/ui/UIMgr.h"

namespace game {
namespace {

using CsvHelper::CsvManager;
using CsvHelper::eCsvType;

// The result may be null, so every caller here tests it before use. The template type and the enum
// value have to name the same table.
template <class Table>
const Table* Csv(eCsvType type) {
    return CsvManager::GetInstance().GetCsv<Table>(type);
}

// The record of an event id of a table whose misses the game reports, or null after the
// table's error line ("音效事件表没有事件:120009  请检查配表").
template <class Table>
const auto* Record(eCsvType type, int eventId, const char* tableName) {
    // A missing table and a missing row end in the same error line.
    const auto* table = Csv<Table>(type);
    const auto* record = table ? table->GetData(eventId) : nullptr;
    if (!record)
        engine::Log::Error(std::string(tableName) + "没有事件:" + std::to_string(eventId) +
                           "  请检查配表");
    return record;
}

}  // namespace

// Start events run at cell (0, 0). A grid event among them does nothing if the map has no such
// cell, because ExcuteGridEvent needs its origin.
void GridEventMgr::Init() {
    HexGameStarter* starter = HexGameStarter::GetInstance();
    if (!starter) return;
    // A copy: an event may edit the starter's lists.
    const std::vector<int> events = starter->StartEvents;
    for (int id : events)
        DoEvent({0, 0}, id);
}

void GridEventMgr::DoEvent(engine::Int2 gridPos, int eventId) {
    // The same event at the same cell inside itself can only repeat for ever: that call
    // is skipped. A chain of distinct events may run deep, up to the limit; past it the
    // whole chain unwinds (events that each run two others would still be 2^depth calls).
    if (m_unwinding) return;
    // Both cell and id must match, so an event may run itself on another cell. One that triggers
    // itself at offset (1, 0) goes from (0, 0) to (1, 0), (2, 0) and on, until the cells run out
    // or the depth limit cuts it.
    for (const auto& [cell, id] : m_running) {
        if (id != eventId || cell != gridPos) continue;
        engine::Log::Error("grid event " + std::to_string(eventId) + " at " + gridPos.ToString() +
                           " runs inside itself: the events trigger one another in a cycle; "
                           "this call is skipped");
        return;
    }
    if (static_cast<int>(m_running.size()) >= kMaxDepth) {
        engine::Log::Error("grid event " + std::to_string(eventId) + " at " + gridPos.ToString() +
                           " would run " + std::to_string(kMaxDepth) +
                           " events deep: the chain is cut there, with the events still running");
        // From here each further DoEvent call returns at once and without a log line, including
        // those still to come in the loops of outer events. Their other actions, such as cloud
        // changes, still run.
        m_unwinding = true;
        return;
    }
    engine::Log::Info("位置:" + gridPos.ToString() + " 执行:" + std::to_string(eventId));
    m_running.emplace_back(gridPos, eventId);
    // Takes the event off the list on every way out of DoEvent, and lifts the unwinding flag once
    // the outermost event has left, so that a cut chain does not block the next one.
    struct Leave {
        GridEventMgr& mgr;
        ~Leave() {
            mgr.m_running.pop_back();
            if (mgr.m_running.empty()) mgr.m_unwinding = false;
        }
    } leave{*this};
    // An id outside these ranges, such as 45000, runs no handler but is still logged above and
    // reported below.
    if (eventId >= 120000 && eventId <= 129999) {
        ExcuteSoundEvent(gridPos, eventId);
    } else if (eventId >= 110000 && eventId <= 119999) {
        ExcuteTalkEvent(gridPos, eventId);
    } else if (eventId >= 100000 && eventId <= 109999) {
        ExcuteAnimatorEvent(gridPos, eventId);
    } else if (eventId >= 90000 && eventId <= 99999) {
        ExcutePanelEvent(eventId);
    } else if (eventId >= 80000 && eventId <= 89999) {
        ExcuteBuildingEvent(gridPos, eventId);
    } else if (eventId >= 70000 && eventId <= 79999) {
        ExcutePlayerEvent(gridPos, eventId);
    } else if (eventId >= 60000 && eventId <= 69999) {
        ExcuteTimelineEvent(gridPos, eventId);
    } else if (eventId >= 30000 && eventId <= 39999) {
        ExcuteOpenUIEvent(gridPos, eventId);
    } else if (eventId >= 20000 && eventId <= 29999) {
        ExcuteAnimeEvent(gridPos, eventId);
    } else if (eventId >= 10000 && eventId <= 19999) {
        ExcuteGridEvent(gridPos, eventId);
    }
    // Reached after the handler returns, so an event triggered directly inside another is reported
    // before the outer one. An id without a record is reported too.
    HexMapStat::OnGridEvent(gridPos, eventId);
}

void GridEventMgr::ExcuteSoundEvent(engine::Int2, int eventId) {
    const auto* record =
        Record<CsvHelper::CsvSoundEventConfig>(eCsvType::SoundEventCfg, eventId, "音效事件表");
    if (!record) return;
    HexProject::SoundManager& sound = HexProject::SoundManager::GetInstance();
    if (record->SoundType != 0)
        sound.PlayEffect(record->ResPath);
    else
        sound.PlayMusic(record->ResPath, record->Loop);
}

// The record goes along with the talk id because it carries EndEvents, the events that follow the
// dialogue.
void GridEventMgr::ExcuteTalkEvent(engine::Int2 gridPos, int eventId) {
    if (const auto* record =
            Record<CsvHelper::CsvTalkEventConfig>(eCsvType::TalkEventConfig, eventId, "聊天事件表"))
        UIMgr::GetInstance().LoadGuideTalk(gridPos, record->TalkId, *record);
}

// Offers the id to each listener in the starter's list, skipping entries whose object is gone. The
// size is read again on every pass, so listeners appended meanwhile are told as well.
void GridEventMgr::ExcuteAnimatorEvent(engine::Int2, int eventId) {
    HexGameStarter* starter = HexGameStarter::GetInstance();
    if (!starter) return;
    // By index: a listener's state may start further listeners.
    for (int i = 0; i < starter->EventListeners.size; ++i)
        if (HexEventListener* listener = starter->EventListeners[i].Get())
            listener->OnEvent(eventId);
}

void GridEventMgr::ExcutePanelEvent(int eventId) {
    UIMgr::GetInstance().LoadPanel(eventId);
}

void GridEventMgr::ExcuteBuildingEvent(engine::Int2 gridPos, int eventId) {
    // The record must be writable because its guide flag is cleared below. That change sits in the
    // loaded table, so it counts for later runs of this event at any cell.
    auto* table = const_cast<CsvHelper::CsvBuildingEventConfig*>(
        Csv<CsvHelper::CsvBuildingEventConfig>(eCsvType::BuildingEventConfig));
    CsvHelper::CsvBuildingEventData* r = table ? table->GetData(eventId) : nullptr;
    if (!r) return;
    BuildMgr& builds = BuildMgr::GetInstance();
    if (!r->IsPrebuild) {
        builds.AddBuilding(gridPos, r->BuildingID, r->Level, r->Damaged);
        return;
    }
    // Without a guide the preview gets no cell; gridPos plays no part.
    if (!r->GuideValid) {
        builds.PreBuildTarget(r->BuildingID, r->Level);
        return;
    }
    // A guided preview happens once: the shared record forgets its guide.
    r->GuideValid = false;
    if (r->GuideGridValid)
        builds.PreBuildTargetOnGrid(r->BuildingID, r->Level, r->GuideGrid);
    else
        builds.PreBuildTarget(r->BuildingID, r->Level);
    // With a valid guide cell of (4, 7), the first run previews the building there and runs the
    // guide events there too. The next run of the same event takes the unguided branch above.
    const engine::Int2 cell = r->GuideGridValid ? r->GuideGrid : gridPos;
    // A copy, so that the loop does not read the shared record while nested events run.
    const auto events = r->GuideEvents;
    for (int id : events)
        DoEvent(cell, id);
}

// Applies the record's type and value pairs in order. An unknown id is ignored without an error
// line, unlike the handlers that go through Record.
void GridEventMgr::ExcutePlayerEvent(engine::Int2 gridPos, int eventId) {
    const auto* table = Csv<CsvHelper::CsvPlayerEventConfig>(eCsvType::PlayerEventConfig);
    const CsvHelper::PlayerEventData* data = table ? table->GetData(eventId) : nullptr;
    if (!data) return;
    using CsvHelper::PlayerEventType;
    for (const auto& pair : data->EventParams) {
        // For the switches only 1 means on; 0, 2 or any other value turns them off. Transform
        // instead hands the number on unchanged, together with the event's cell.
        const int p = pair.EventParam;
        switch (pair.EventType) {
            case PlayerEventType::Visible:
                PlayerMgr::GetInstance().SetVisible(p == 1);
                break;
            case PlayerEventType::Ground:
                Hex_MapMgr::GetInstance().GroundEventEnable = p == 1;
                break;
            case PlayerEventType::Mask:
                Hex_MapMgr::GetInstance().CloudEventEnable = p == 1;
                break;
            case PlayerEventType::Transform:
                PlayerMgr::GetInstance().MoveToGrid(gridPos, p);
                break;
            case PlayerEventType::BuildingDamagedEvent:
                BuildMgr::GetInstance().SetDamagedEventEnable(p == 1);
                break;
            case PlayerEventType::CameraDragEnable:
                CameraMgr::GetInstance().SetDragEnable(p == 1);
                break;
            default:
                break;
        }
    }
}

// 60000 is a control id within the timeline range and plays nothing; the other ids are passed on
// as the timeline to play.
void GridEventMgr::ExcuteTimelineEvent(engine::Int2, int eventId) {
    if (eventId == 60000)
        TimelineMgr::GetInstance().PauseOrResumeTimeline(false);
    else
        TimelineMgr::GetInstance().PlayTimeline(eventId);
}

void GridEventMgr::ExcuteOpenUIEvent(engine::Int2 gridPos, int eventId) {
    if (const auto* data =
            Record<CsvHelper::CsvUIEventConfig>(eCsvType::UIEventConfig, eventId, "UI事件表"))
        UIMgr::GetInstance().LoadEventUI(*data, gridPos);
}

// For callers that have a local position instead of a cell. It does not go through DoEvent, so it
// has no cycle check and sends no report to HexMapStat.
void GridEventMgr::ExcuteOpenUIEvent(engine::Vec3 localPos, int eventId) {
    if (const auto* data =
            Record<CsvHelper::CsvUIEventConfig>(eCsvType::UIEventConfig, eventId, "UI事件表"))
        UIMgr::GetInstance().LoadEventUI(*data, localPos);
}

void GridEventMgr::ExcuteAnimeEvent(engine::Int2 gridPos, int eventId) {
    if (const auto* record = Record<CsvHelper::CsvAnimeEventConfig>(eCsvType::AnimeEventConfig,
                                                                    eventId, "动画事件表"))
        EffectMgr::GetInstance().PlayAnimeEvent(*record, gridPos);
}

namespace {

// A repair action on the building standing on a cell: paid (param not 0) or free.
void RepairAt(engine::Int2 cell, int param) {
    // Null for an empty cell as well as for an actor that is not a building; both are passed over
    // silently.
    auto* b = dynamic_cast<BuildingBase*>(Hex_MapMgr::GetInstance().GetActorByGridPos(cell));
    if (!b) return;
    // The damage check further down covers free repairs only; a paid one goes to BuildMgr whatever
    // the building's state.
    if (param != 0) {
        BuildMgr::GetInstance().HandleFixDamagedBuilding(b);
        return;
    }
    // Put together before HandleFix, so the log line needs nothing from the building afterwards.
    // Without base data the name is left empty.
    const std::string where = "(" + std::to_string(b->GridPos.x) + ", " +
                              std::to_string(b->GridPos.y) + ")上的建筑" +
                              (b->m_BaseData ? b->m_BaseData->Name : std::string());
    if (b->IsDamaged) {
        b->HandleFix();
        engine::Log::Warning("直接修复了" + where);
    } else {
        engine::Log::Error("直接修复" + where + "失败, 本来就是好的");
    }
}

}  // namespace

// Works through areas, then the cells of each area, then the action pairs, so one cell gets all
// its actions before the next cell starts. Two areas of three cells with two pairs make up to 12
// actions. The origin cell must exist even when the areas hold absolute positions.
void GridEventMgr::ExcuteGridEvent(engine::Int2 gridPos, int eventId) {
    Hex_MapMgr& map = Hex_MapMgr::GetInstance();
    HexGrid* origin = map.GetGridByGridId(gridPos);
    if (!origin) return;
    const auto* events = Csv<CsvHelper::CsvGridEventConfig>(eCsvType::GridEventConfig);
    const CsvHelper::CsvGridEventData* row = events ? events->GetData(eventId) : nullptr;
    if (!row) return;
    const auto* areas = Csv<CsvHelper::CsvMapAreaConfig>(eCsvType::MapAreaConfig);
    // Kept by value because a nested event may replace the scene, after which the origin pointer
    // could no longer be used.
    const engine::Int2 originPos = origin->GridPos;
    for (int areaId : row->Grids) {
        const CsvHelper::CsvMapAreaData* area = areas ? areas->GetData(areaId) : nullptr;
        // An unknown area id is skipped and the remaining areas still run.
        if (!area) continue;
        for (const engine::Int2 entry : area->Grids) {
            // With the origin at (5, 3), a local entry (1, -1) means cell (6, 2); without
            // UseLocalPos it means cell (1, -1) itself.
            const engine::Int2 target = row->UseLocalPos ? entry + originPos : entry;
            for (const auto& pair : row->EventData) {
                // Looked up for every pair: an event run by the pair before may have
                // replaced the scene.
                HexGrid* cell = map.GetGridByGridId(target);
                // Leaves the pair loop only: the remaining actions for this cell are dropped and
                // the next cell follows.
                if (!cell) break;
                const int param = pair.eventParam;
                // The type is a plain number from the table; values without a case fall through to
                // default and do nothing.
                switch (static_cast<EventType>(pair.eventType)) {
                    case EventType::ChangeCloudStatus:
                        cell->ChangeCloudStatus(param);
                        break;
                    case EventType::ChangeGroundStatus:
                        cell->ChangeGroundStatus(param);
                        break;
                    case EventType::ShakeCloud:
                        cell->PlayShakeCloud(Hex_MapMgr::Grid2WorldPos(entry));
                        break;
                    case EventType::LoadItem: {
                        const auto* items =
                            Csv<CsvHelper::CsvGridItemConfig>(eCsvType::GridItemConfig);
                        const CsvHelper::CsvGridItemData* item =
                            items ? items->GetData(param) : nullptr;
                        if (!item) {
                            engine::Log::Error("格子物品表没有物品:" + std::to_string(param) +
                                               "  请检查配表 (grid event " +
                                               std::to_string(eventId) + ")");
                            // Ends the switch, not the loop, so the next pair still runs on this
                            // cell.
                            break;
                        }
                        map.LoadItem(gridPos, item);
                        break;
                    }
                    case EventType::TriggerEvent:
                        // The target becomes the nested event's own cell, and thus the origin for
                        // its local positions. The nested event's handler returns before the next
                        // pair starts.
                        DoEvent(target, param);
                        break;
                    case EventType::BuildingDamagedStatus:
                        RepairAt(target, param);
                        break;
                    case EventType::CameraMove:
                        CameraMgr::GetInstance().MoveTo(target, param);
                        break;
                    case EventType::RemoveBuilding:
                        BuildMgr::GetInstance().RemoveBuilding(
                            dynamic_cast<BuildingBase*>(map.GetActorByGridPos(target)), param != 0);
                        break;
                    default:
                        break;
                }
            }
        }
    }
}

}  // namespace game
