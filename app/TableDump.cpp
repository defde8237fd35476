#include "app/TableDump.h"

#include <span>
#include <string>
#include <vector>

#include "game/config/CsvAnimeEventConfig.h"
#include "game/config/CsvBattleUnitConfig.h"
#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvBuildCostConfig.h"
#include "game/config/CsvBuildFixConfig.h"
#include "game/config/CsvBuildResProduceConfig.h"
#include "game/config/CsvBuildingEventConfig.h"
#include "game/config/CsvGameResConfig.h"
#include "game/config/CsvGridEventConfig.h"
#include "game/config/CsvGridItemConfig.h"
#include "game/config/CsvGridResConfig.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvMapAreaConfig.h"
#include "game/config/CsvMapInfoConfig.h"
#include "game/config/CsvPanelEventCfg.h"
#include "game/config/CsvPlayerEventConfig.h"
#include "game/config/CsvSoundEventConfig.h"
#include "game/config/CsvTalkConfig.h"
#include "game/config/CsvTalkEventConfig.h"
#include "game/config/CsvTimelineEventCfg.h"
#include "game/config/CsvTimelineResConfig.h"
#include "game/config/CsvUIEventConfig.h"

namespace app {
namespace {

using namespace CsvHelper;

void Ints(JsonOut& o, std::span<const int> v) {
    o.BeginArray();
    for (int i : v)
        o.Int(i);
    o.EndArray();
}
void Pos(JsonOut& o, engine::Int2 p) {
    o.BeginArray().Int(p.x).Int(p.y).EndArray();
}
void Vec(JsonOut& o, engine::Vec3 v) {
    o.BeginArray().Float(v.x).Float(v.y).Float(v.z).EndArray();
}

// The records of a key-to-record map, each written by `fields`.
template <class K, class V, class F>
void Records(JsonOut& o, const CsvRecordMap<K, V>& map, F&& fields) {
    o.BeginObject();
    for (const auto& [key, value] : map) {
        o.Key(std::to_string(key)).BeginObject();
        fields(value);
        o.EndObject();
    }
    o.EndObject();
}

void Rely(JsonOut& o, const std::vector<BuildRelyData>& v) {
    o.BeginArray();
    for (const auto& e : v)
        o.BeginObject().Key("buildingId").Int(e.buildingId).Key("level").Int(e.level).EndObject();
    o.EndArray();
}
void CostRes(JsonOut& o, const std::vector<BuildCostResData>& v) {
    o.BeginArray();
    for (const auto& e : v)
        o.BeginObject()
            .Key("resType")
            .Int(e.resType)
            .Key("requireNum")
            .Int(e.requireNum)
            .Key("costNum")
            .Int(e.costNum)
            .EndObject();
    o.EndArray();
}

template <class T>
const T* Get(const CsvManager& m, eCsvType type) {
    return m.GetCsv<T>(type);
}

}  // namespace

// clang-format off
void TableDump::Write(JsonOut& o, eCsvType type, const CsvManager& m) {
    switch (type) {
        case eCsvType::BattleUnitConfig:
            if (auto* t = Get<CsvBattleUnitConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvBattleUnitData& g) {
                    o.Key("UnitId").Int(g.UnitId).Key("BattleDatas");
                    Records(o, g.BattleDatas, [&](const BattleUnitData& d) {
                        o.Key("MaxHP").Int(d.MaxHP).Key("Damage").Int(d.Damage)
                            .Key("AtkInterval").Float(d.AtkInterval).Key("ResId").Int(d.ResId);
                    });
                });
            break;
        case eCsvType::BuildBaseConfig:
            if (auto* t = Get<CsvBuildBaseConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvBuildBaseData& d) {
                    o.Key("Index").Int(d.Index).Key("Name").String(d.Name)
                        .Key("UpLevelType").Int(d.UpLevelType).Key("MaxLevel").Int(d.MaxLevel)
                        .Key("CanBattle").Bool(d.CanBattle).Key("CanDestory").Bool(d.CanDestory)
                        .Key("ProductRes").Bool(d.ProductRes).Key("MaxNumByLevel");
                    Ints(o, d.MaxNumByLevel);
                    o.Key("GridCount").Int(d.GridCount).Key("DamagedEvents");
                    Ints(o, d.DamagedEvents);
                });
            break;
        case eCsvType::BuildCostConfig:
            if (auto* t = Get<CsvBuildCostConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvBuildCostData& g) {
                    o.Key("BuildId").Int(g.BuildId).Key("CostDatas");
                    Records(o, g.CostDatas, [&](const BuildCostData& d) {
                        o.Key("RelyBuildings");
                        Rely(o, d.RelyBuildings);
                        o.Key("BuildCostRes");
                        CostRes(o, d.BuildCostRes);
                        o.Key("RemoveGainRes").BeginArray();
                        for (const auto& e : d.RemoveGainRes)
                            o.BeginObject().Key("resType").Int(e.resType).Key("gainNum").Int(e.gainNum).EndObject();
                        o.EndArray().Key("ResPath").String(d.ResPath).Key("Scale");
                        Vec(o, d.Scale);
                    });
                });
            break;
        case eCsvType::BuildResProduceConfig:
            if (auto* t = Get<CsvBuildResProduceConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvBuildResProduceData& g) {
                    o.Key("BuildId").Int(g.BuildId).Key("ProductResInfos").BeginObject();
                    for (const auto& [level, infos] : g.ProductResInfos) {
                        o.Key(std::to_string(level)).BeginArray();
                        for (const auto& e : infos)
                            o.BeginObject().Key("resId").Int(e.resId).Key("duration").Float(e.duration)
                                .Key("count").Int(e.count).EndObject();
                        o.EndArray();
                    }
                    o.EndObject();
                });
            break;
        case eCsvType::BuildFixConfig:
            if (auto* t = Get<CsvBuildFixConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvBuildFixData& g) {
                    o.Key("BuildId").Int(g.BuildId).Key("UpLevDatas");
                    Records(o, g.UpLevDatas, [&](const BuildFixData& d) {
                        o.Key("RelyBuildings");
                        Rely(o, d.RelyBuildings);
                        o.Key("FixCostRes");
                        CostRes(o, d.FixCostRes);
                        o.Key("ResPath").String(d.ResPath).Key("Events");
                        Ints(o, d.Events);
                    });
                });
            break;
        case eCsvType::GameResConfig:
            if (auto* t = Get<CsvGameResConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvGameResData& d) {
                    o.Key("Index").Int(d.Index).Key("ResName").String(d.ResName).Key("InitialNum").Int(d.InitialNum);
                });
            break;
        case eCsvType::UIEventConfig:
            if (auto* t = Get<CsvUIEventConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvUIEventData& d) {
                    o.Key("Index").Int(d.Index).Key("ResPath").String(d.ResPath).Key("BtnEvents").BeginArray();
                    for (const auto& g : d.BtnEvents)
                        Ints(o, g);
                    o.EndArray().Key("FailEvents");
                    Ints(o, d.FailEvents);
                    o.Key("IgnoreGridPos").Bool(d.IgnoreGridPos);
                });
            break;
        case eCsvType::GridResConfig:
            if (auto* t = Get<CsvGridResConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvGridData& d) {
                    o.Key("Index").Int(d.Index).Key("GroundResArr").BeginArray();
                    for (const auto& s : d.GroundResArr)
                        o.String(s);
                    o.EndArray().Key("CloudResArr").BeginArray();
                    for (const auto& s : d.CloudResArr)
                        o.String(s);
                    o.EndArray().Key("GroundNormalEvents");
                    Ints(o, d.GroundNormalEvents);
                    o.Key("GroundHalfEvents");
                    Ints(o, d.GroundHalfEvents);
                    o.Key("GroundFullEvents");
                    Ints(o, d.GroundFullEvents);
                    o.Key("CloudEvents");
                    Ints(o, d.CloudEvents);
                });
            break;
        case eCsvType::MapInfoConfig:
            if (auto* t = Get<CsvMapInfoConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvMapData& d) {
                    o.Key("PosX").Int(d.PosX).Key("PosY").Int(d.PosY).Key("GridType").Int(d.GridType)
                        .Key("GroundStatus").Int(static_cast<int>(d.GroundStatus))
                        .Key("CloudStatus").Int(static_cast<int>(d.CloudStatus)).Key("SpecificBuildType");
                    Ints(o, d.SpecificBuildType);
                    o.Key("ItemPath").String(d.ItemPath);
                });
            break;
        case eCsvType::AnimeEventConfig:
            if (auto* t = Get<CsvAnimeEventConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvAnimeData& d) {
                    o.Key("Index").Int(d.Index).Key("ResPath").String(d.ResPath)
                        .Key("DestroyTime").Float(d.DestroyTime).Key("EventParams").BeginArray();
                    for (const auto& p : d.EventParams)
                        o.BeginObject().Key("delayTime").Float(p.delayTime).Key("eventId").Int(p.eventId).EndObject();
                    o.EndArray().Key("EffectGridItem").Bool(d.EffectGridItem);
                });
            break;
        case eCsvType::MapAreaConfig:
            if (auto* t = Get<CsvMapAreaConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvMapAreaData& d) {
                    o.Key("Index").Int(d.Index).Key("Grids").BeginArray();
                    for (const auto& p : d.Grids)
                        Pos(o, p);
                    o.EndArray();
                });
            break;
        case eCsvType::GridEventConfig:
            if (auto* t = Get<CsvGridEventConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvGridEventData& d) {
                    o.Key("Index").Int(d.Index).Key("UseLocalPos").Bool(d.UseLocalPos).Key("Grids");
                    Ints(o, d.Grids);
                    o.Key("EventData").BeginArray();
                    for (const auto& p : d.EventData)
                        o.BeginObject().Key("eventType").Int(p.eventType).Key("eventParam").Int(p.eventParam).EndObject();
                    o.EndArray();
                });
            break;
        case eCsvType::GridItemConfig:
            if (auto* t = Get<CsvGridItemConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvGridItemData& d) {
                    o.Key("Index").Int(d.Index).Key("ResPath").String(d.ResPath).Key("EventParams").BeginArray();
                    for (const auto& p : d.EventParams)
                        o.BeginObject().Key("delayTime").Float(p.delayTime).Key("eventId").Int(p.eventId).EndObject();
                    o.EndArray();
                });
            break;
        case eCsvType::TimelineEventConfig:
            if (auto* t = Get<CsvTimelineEventCfg>(m, type))
                return Records(o, t->m_dicData, [&](const TimelineEventData& g) {
                    o.Key("Index").Int(g.Index).Key("EventList").BeginArray();
                    for (const auto& e : g.EventList)
                        o.BeginObject().Key("timelineId").Int(e.timelineId).Key("eventId").Int(e.eventId)
                            .Key("StartFrame").Int(e.StartFrame).Key("EventParams").String(e.EventParams)
                            .Key("PosIndex").Int(e.PosIndex).EndObject();
                    o.EndArray();
                });
            break;
        case eCsvType::TimelineResConfig:
            if (auto* t = Get<CsvTimelineResConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvTLResData& d) {
                    o.Key("Index").Int(d.Index).Key("ResPath").String(d.ResPath).Key("GridPos");
                    Pos(o, d.GridPos);
                    o.Key("NeedDestroy").Bool(d.NeedDestroy);
                });
            break;
        case eCsvType::PlayerEventConfig:
            if (auto* t = Get<CsvPlayerEventConfig>(m, type))
                return Records(o, t->m_dicData, [&](const PlayerEventData& d) {
                    o.Key("Index").Int(d.Index).Key("EventParams").BeginArray();
                    for (const auto& p : d.EventParams)
                        o.BeginObject().Key("EventType").Int(static_cast<int>(p.EventType))
                            .Key("EventParam").Int(p.EventParam).EndObject();
                    o.EndArray();
                });
            break;
        case eCsvType::BuildingEventConfig:
            if (auto* t = Get<CsvBuildingEventConfig>(m, type))
                return Records(o, t->m_dicData, [&](const CsvBuildingEventData& d) {
                    o.Key("Index").Int(d.Index).Key("BuildingID").Int(d.BuildingID).Key("Level").Int(d.Level)
                        .Key("Damaged").Bool(d.Damaged).Key("IsPrebuild").Bool(d.IsPrebuild).Key("GuideGrid");
                    Pos(o, d.GuideGrid);
                    o.Key("GuideGridValid").Bool(d.GuideGridValid).Key("GuideValid").Bool(d.GuideValid)
                        .Key("GuideEvents");
                    Ints(o, d.GuideEvents);
                });
            break;
        case eCsvType::PanelEventCfg:
            if (auto* t = Get<CsvPanelEventCfg>(m, type))
                return Records(o, t->m_dicData, [&](const CsvPanelEventData& d) {
                    o.Key("Index").Int(d.Index).Key("ResPath").String(d.ResPath).Key("EventType").Int(d.EventType);
                });
            break;
        case eCsvType::SoundEventCfg:
            if (auto* t = Get<CsvSoundEventConfig>(m, type))
                return Records(o, t->m_dicData, [&](const SoundEventData& d) {
                    o.Key("EventId").Int(d.EventId).Key("SoundType").Int(d.SoundType)
                        .Key("ResPath").String(d.ResPath).Key("Loop").Bool(d.Loop);
                });
            break;
        case eCsvType::TalkConfig:
            if (auto* t = Get<CsvTalkConfig>(m, type)) {
                o.BeginObject();
                for (const auto& [talkId, steps] : t->m_dicData) {
                    o.Key(std::to_string(talkId));
                    Records(o, steps, [&](const TalkStepData& d) {
                        o.Key("TalkId").Int(d.TalkId).Key("StepIndex").Int(d.StepIndex)
                            .Key("ActorId").Int(d.ActorId).Key("LayerIndex").Int(d.LayerIndex)
                            .Key("ResPath").String(d.ResPath).Key("NameTagResPath").String(d.NameTagResPath)
                            .Key("position");
                        Vec(o, d.position);
                        o.Key("duration").Float(d.duration).Key("nextStepDelay").Float(d.nextStepDelay)
                            .Key("TalkContent").String(d.TalkContent).Key("AudioPath").String(d.AudioPath);
                    });
                }
                o.EndObject();
                return;
            }
            break;
        case eCsvType::TalkEventConfig:
            if (auto* t = Get<CsvTalkEventConfig>(m, type))
                return Records(o, t->m_dicData, [&](const TalkEventData& d) {
                    o.Key("EventId").Int(d.EventId).Key("TalkId").Int(d.TalkId).Key("EndEvents");
                    Ints(o, d.EndEvents);
                });
            break;
        case eCsvType::CsvEnd:
            break;
    }
    o.Null();
}
// clang-format on

}  // namespace app
