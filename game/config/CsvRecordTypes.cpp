/*
 * Publishes the configuration tables, their records and the structs nested in them to
 * engine::TypeRegistry under text names. RegisterRecordTypes is the way in and runs three passes
 * from the innermost types out: parts, then records, then table classes. Each registration pairs a
 * name string with a member pointer, so generic code can go from a table's map down to a record's
 * fields. The two FieldIO specializations supply type names and writing for the list and text-view
 * types, with no reading side.
 */
#include "game/config/CsvRecordTypes.h"

#include "engine/assets/TypeRegistry.h"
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
#include "game/config/CsvList.h"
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

namespace engine {

/// The large tables' item lists: written like a vector; tables build them, files never do.
template <class T>
struct FieldIO<CsvHelper::CsvList<T>> {
    // Builds the name from the element's own, so a list of std::string_view reports "text list".
    static std::string Type() { return FieldIO<T>::Type() + " list"; }
    // The constraint removes Write when T can't be written, while Type stays usable. An empty list
    // still makes both array calls, giving an empty array.
    static void Write(FieldWriter& w, const CsvHelper::CsvList<T>& v) requires WritableField<T> {
        w.BeginArray();
        for (const T& item : v)
            FieldIO<T>::Write(w, item);
        w.EndArray();
    }
};

/// Texts the large tables keep in their own storage: written like a string.
template <>
struct FieldIO<std::string_view> {
    // A view owns no characters, so the struct offers only this name and Write: text read from a
    // file would have nowhere to live.
    static std::string Type() { return "text"; }
    static void Write(FieldWriter& w, std::string_view v) { w.String(v); }
};

}  // namespace engine

namespace CsvHelper {
namespace {

using engine::TypeRegistry;

// A table class: its record map under one name.
template <class Table>
void RegisterTable(const char* name) {
    // Table must have an accessible member called m_dicData, or this fails to compile. The map's
    // type comes from the member pointer, so the nested map of CsvTalkConfig goes through the same
    // line as the flat ones.
    TypeRegistry::Register<Table>(name).Field("records", &Table::m_dicData);
}

// Registers the small structs that sit inside records, such as the TLEventData entries of
// TimelineEventData::EventList. The compiler checks the member pointers but not the strings beside
// them, so two swapped names would still build and publish each value under the other's name.
void RegisterParts() {
    TypeRegistry::Register<BattleUnitData>("BattleUnitData")
        .Field("MaxHP", &BattleUnitData::MaxHP)
        .Field("Damage", &BattleUnitData::Damage)
        .Field("AtkInterval", &BattleUnitData::AtkInterval)
        .Field("ResId", &BattleUnitData::ResId);
    TypeRegistry::Register<BuildRelyData>("BuildRelyData")
        .Field("buildingId", &BuildRelyData::buildingId)
        .Field("level", &BuildRelyData::level);
    TypeRegistry::Register<BuildCostResData>("BuildCostResData")
        .Field("resType", &BuildCostResData::resType)
        .Field("requireNum", &BuildCostResData::requireNum)
        .Field("costNum", &BuildCostResData::costNum);
    TypeRegistry::Register<BuildRemoveGainData>("BuildRemoveGainData")
        .Field("resType", &BuildRemoveGainData::resType)
        .Field("gainNum", &BuildRemoveGainData::gainNum);
    TypeRegistry::Register<BuildCostData>("BuildCostData")
        .Field("RelyBuildings", &BuildCostData::RelyBuildings)
        .Field("BuildCostRes", &BuildCostData::BuildCostRes)
        .Field("RemoveGainRes", &BuildCostData::RemoveGainRes)
        .Field("ResPath", &BuildCostData::ResPath)
        .Field("Scale", &BuildCostData::Scale);
    TypeRegistry::Register<ResProductData>("ResProductData")
        .Field("resId", &ResProductData::resId)
        .Field("duration", &ResProductData::duration)
        .Field("count", &ResProductData::count);
    TypeRegistry::Register<BuildFixData>("BuildFixData")
        .Field("RelyBuildings", &BuildFixData::RelyBuildings)
        .Field("FixCostRes", &BuildFixData::FixCostRes)
        .Field("ResPath", &BuildFixData::ResPath)
        .Field("Events", &BuildFixData::Events);
    TypeRegistry::Register<AnimeEventPair>("AnimeEventPair")
        .Field("delayTime", &AnimeEventPair::delayTime)
        .Field("eventId", &AnimeEventPair::eventId);
    TypeRegistry::Register<MapEventPair>("MapEventPair")
        .Field("eventType", &MapEventPair::eventType)
        .Field("eventParam", &MapEventPair::eventParam);
    // Has the same two field names as AnimeEventPair, yet it is a separate C++ type and so needs
    // its own registration.
    TypeRegistry::Register<ItemEventPair>("ItemEventPair")
        .Field("delayTime", &ItemEventPair::delayTime)
        .Field("eventId", &ItemEventPair::eventId);
    // EventParams is published as the raw "type:param|..." text of the cell, not as parsed
    // actions. In PosIndex the value for no marker is -1, so readers must not treat 0 as none.
    TypeRegistry::Register<TLEventData>("TLEventData")
        .Field("timelineId", &TLEventData::timelineId)
        .Field("eventId", &TLEventData::eventId)
        .Field("StartFrame", &TLEventData::StartFrame)
        .Field("EventParams", &TLEventData::EventParams)
        .Field("PosIndex", &TLEventData::PosIndex);
    TypeRegistry::Register<PlayerEventPair>("PlayerEventPair")
        .Field("EventType", &PlayerEventPair::EventType)
        .Field("EventParam", &PlayerEventPair::EventParam);
}

// Registers the record types in the order RegisterTables uses for their tables, so the two lists
// can be compared entry by entry. A new record member stays invisible to readers by name until it
// gets a Field line here. The strings repeat the members' spelling exactly, CanDestory included,
// and changing one changes the name that content must use.
void RegisterRecords() {
    TypeRegistry::Register<CsvBattleUnitData>("CsvBattleUnitData")
        .Field("UnitId", &CsvBattleUnitData::UnitId)
        .Field("BattleDatas", &CsvBattleUnitData::BattleDatas);
    TypeRegistry::Register<CsvBuildBaseData>("CsvBuildBaseData")
        .Field("Index", &CsvBuildBaseData::Index)
        .Field("Name", &CsvBuildBaseData::Name)
        .Field("UpLevelType", &CsvBuildBaseData::UpLevelType)
        .Field("MaxLevel", &CsvBuildBaseData::MaxLevel)
        .Field("CanBattle", &CsvBuildBaseData::CanBattle)
        .Field("CanDestory", &CsvBuildBaseData::CanDestory)
        .Field("ProductRes", &CsvBuildBaseData::ProductRes)
        .Field("MaxNumByLevel", &CsvBuildBaseData::MaxNumByLevel)
        .Field("GridCount", &CsvBuildBaseData::GridCount)
        .Field("DamagedEvents", &CsvBuildBaseData::DamagedEvents);
    TypeRegistry::Register<CsvBuildCostData>("CsvBuildCostData")
        .Field("BuildId", &CsvBuildCostData::BuildId)
        .Field("CostDatas", &CsvBuildCostData::CostDatas);
    TypeRegistry::Register<CsvBuildResProduceData>("CsvBuildResProduceData")
        .Field("BuildId", &CsvBuildResProduceData::BuildId)
        .Field("ProductResInfos", &CsvBuildResProduceData::ProductResInfos);
    TypeRegistry::Register<CsvBuildFixData>("CsvBuildFixData")
        .Field("BuildId", &CsvBuildFixData::BuildId)
        .Field("UpLevDatas", &CsvBuildFixData::UpLevDatas);
    TypeRegistry::Register<CsvGameResData>("CsvGameResData")
        .Field("Index", &CsvGameResData::Index)
        .Field("ResName", &CsvGameResData::ResName)
        .Field("InitialNum", &CsvGameResData::InitialNum);
    TypeRegistry::Register<CsvUIEventData>("CsvUIEventData")
        .Field("Index", &CsvUIEventData::Index)
        .Field("ResPath", &CsvUIEventData::ResPath)
        .Field("BtnEvents", &CsvUIEventData::BtnEvents)
        .Field("FailEvents", &CsvUIEventData::FailEvents)
        .Field("IgnoreGridPos", &CsvUIEventData::IgnoreGridPos);
    TypeRegistry::Register<CsvGridData>("CsvGridData")
        .Field("Index", &CsvGridData::Index)
        .Field("GroundResArr", &CsvGridData::GroundResArr)
        .Field("CloudResArr", &CsvGridData::CloudResArr)
        .Field("GroundNormalEvents", &CsvGridData::GroundNormalEvents)
        .Field("GroundHalfEvents", &CsvGridData::GroundHalfEvents)
        .Field("GroundFullEvents", &CsvGridData::GroundFullEvents)
        .Field("CloudEvents", &CsvGridData::CloudEvents);
    // Records share no common id name: this one has PosX and PosY, others use Index, UnitId,
    // BuildId or EventId. Generic code can't count on a field called Index.
    TypeRegistry::Register<CsvMapData>("CsvMapData")
        .Field("PosX", &CsvMapData::PosX)
        .Field("PosY", &CsvMapData::PosY)
        .Field("GridType", &CsvMapData::GridType)
        .Field("GroundStatus", &CsvMapData::GroundStatus)
        .Field("CloudStatus", &CsvMapData::CloudStatus)
        .Field("SpecificBuildType", &CsvMapData::SpecificBuildType)
        .Field("ItemPath", &CsvMapData::ItemPath);
    TypeRegistry::Register<CsvAnimeData>("CsvAnimeData")
        .Field("Index", &CsvAnimeData::Index)
        .Field("ResPath", &CsvAnimeData::ResPath)
        .Field("DestroyTime", &CsvAnimeData::DestroyTime)
        .Field("EventParams", &CsvAnimeData::EventParams)
        .Field("EffectGridItem", &CsvAnimeData::EffectGridItem);
    TypeRegistry::Register<CsvMapAreaData>("CsvMapAreaData")
        .Field("Index", &CsvMapAreaData::Index)
        .Field("Grids", &CsvMapAreaData::Grids);
    TypeRegistry::Register<CsvGridEventData>("CsvGridEventData")
        .Field("Index", &CsvGridEventData::Index)
        .Field("UseLocalPos", &CsvGridEventData::UseLocalPos)
        .Field("Grids", &CsvGridEventData::Grids)
        .Field("EventData", &CsvGridEventData::EventData);
    TypeRegistry::Register<CsvGridItemData>("CsvGridItemData")
        .Field("Index", &CsvGridItemData::Index)
        .Field("ResPath", &CsvGridItemData::ResPath)
        .Field("EventParams", &CsvGridItemData::EventParams);
    // Index is the timeline id of the whole group, and each entry in EventList carries a
    // timelineId of its own. GetTLEventData isn't published, so readers by name work on the list
    // itself.
    TypeRegistry::Register<TimelineEventData>("TimelineEventData")
        .Field("Index", &TimelineEventData::Index)
        .Field("EventList", &TimelineEventData::EventList);
    // GridPos holds its default both for an empty cell and for one that didn't split into two
    // parts, so the record alone doesn't tell these cases apart.
    TypeRegistry::Register<CsvTLResData>("CsvTLResData")
        .Field("Index", &CsvTLResData::Index)
        .Field("ResPath", &CsvTLResData::ResPath)
        .Field("GridPos", &CsvTLResData::GridPos)
        .Field("NeedDestroy", &CsvTLResData::NeedDestroy);
    TypeRegistry::Register<PlayerEventData>("PlayerEventData")
        .Field("Index", &PlayerEventData::Index)
        .Field("EventParams", &PlayerEventData::EventParams);
    TypeRegistry::Register<CsvBuildingEventData>("CsvBuildingEventData")
        .Field("Index", &CsvBuildingEventData::Index)
        .Field("BuildingID", &CsvBuildingEventData::BuildingID)
        .Field("Level", &CsvBuildingEventData::Level)
        .Field("Damaged", &CsvBuildingEventData::Damaged)
        .Field("IsPrebuild", &CsvBuildingEventData::IsPrebuild)
        .Field("GuideGrid", &CsvBuildingEventData::GuideGrid)
        .Field("GuideGridValid", &CsvBuildingEventData::GuideGridValid)
        .Field("GuideValid", &CsvBuildingEventData::GuideValid)
        .Field("GuideEvents", &CsvBuildingEventData::GuideEvents);
    TypeRegistry::Register<CsvPanelEventData>("CsvPanelEventData")
        .Field("Index", &CsvPanelEventData::Index)
        .Field("ResPath", &CsvPanelEventData::ResPath)
        .Field("EventType", &CsvPanelEventData::EventType);
    TypeRegistry::Register<SoundEventData>("SoundEventData")
        .Field("EventId", &SoundEventData::EventId)
        .Field("SoundType", &SoundEventData::SoundType)
        .Field("ResPath", &SoundEventData::ResPath)
        .Field("Loop", &SoundEventData::Loop);
    // duration and nextStepDelay are published in seconds, already converted from the table's
    // milliseconds: a cell value of 1500 is read here as 1.5.
    TypeRegistry::Register<TalkStepData>("TalkStepData")
        .Field("TalkId", &TalkStepData::TalkId)
        .Field("StepIndex", &TalkStepData::StepIndex)
        .Field("ActorId", &TalkStepData::ActorId)
        .Field("LayerIndex", &TalkStepData::LayerIndex)
        .Field("ResPath", &TalkStepData::ResPath)
        .Field("NameTagResPath", &TalkStepData::NameTagResPath)
        .Field("position", &TalkStepData::position)
        .Field("duration", &TalkStepData::duration)
        .Field("nextStepDelay", &TalkStepData::nextStepDelay)
        .Field("TalkContent", &TalkStepData::TalkContent)
        .Field("AudioPath", &TalkStepData::AudioPath);
    // TalkId is the outer key of CsvTalkConfig's map, so a reader gets from this event to the
    // dialogue's steps by looking it up there.
    TypeRegistry::Register<TalkEventData>("TalkEventData")
        .Field("EventId", &TalkEventData::EventId)
        .Field("TalkId", &TalkEventData::TalkId)
        .Field("EndEvents", &TalkEventData::EndEvents);
}

// Describes the table classes only; no table object is created or loaded here. The fourteenth
// entry, for example, is timeline events both here and in RegisterRecords.
void RegisterTables() {
    RegisterTable<CsvBattleUnitConfig>("BattleUnitConfig");
    RegisterTable<CsvBuildBaseConfig>("BuildBaseConfig");
    RegisterTable<CsvBuildCostConfig>("BuildCostConfig");
    RegisterTable<CsvBuildResProduceConfig>("BuildResProduceConfig");
    RegisterTable<CsvBuildFixConfig>("BuildFixConfig");
    RegisterTable<CsvGameResConfig>("GameResConfig");
    RegisterTable<CsvUIEventConfig>("UIEventConfig");
    RegisterTable<CsvGridResConfig>("GridResConfig");
    RegisterTable<CsvMapInfoConfig>("MapInfoConfig");
    RegisterTable<CsvAnimeEventConfig>("AnimeEventConfig");
    RegisterTable<CsvMapAreaConfig>("MapAreaConfig");
    RegisterTable<CsvGridEventConfig>("GridEventConfig");
    RegisterTable<CsvGridItemConfig>("GridItemConfig");
    // The published name isn't always the class name without its Csv prefix: this class ends in
    // Cfg but its name in Config. Look tables up by the string.
    RegisterTable<CsvTimelineEventCfg>("TimelineEventConfig");
    RegisterTable<CsvTimelineResConfig>("TimelineResConfig");
    RegisterTable<CsvPlayerEventConfig>("PlayerEventConfig");
    RegisterTable<CsvBuildingEventConfig>("BuildingEventConfig");
    RegisterTable<CsvPanelEventCfg>("PanelEventCfg");
    // The reverse of the timeline case: the class ends in Config and the published name in Cfg, so
    // the name SoundEventConfig doesn't match this entry.
    RegisterTable<CsvSoundEventConfig>("SoundEventCfg");
    // The records field of this table is a map of maps, so readers go down two levels, talk id and
    // then step index, to reach a TalkStepData.
    RegisterTable<CsvTalkConfig>("TalkConfig");
    RegisterTable<CsvTalkEventConfig>("TalkEventConfig");
}

}  // namespace

// Needs no loaded tables, since it hands over only names and member pointers. Call it before
// looking up any of these types by name. A new table needs a line in RegisterTables, its record in
// RegisterRecords and its nested structs in RegisterParts.
void RegisterRecordTypes() {
    RegisterParts();
    RegisterRecords();
    RegisterTables();
}

}  // namespace CsvHelper
