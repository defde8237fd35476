#pragma once

namespace CsvHelper {

/// The table types: the index of a table in CsvManager and in its path list.
enum class eCsvType : int {
    BattleUnitConfig = 0,
    BuildBaseConfig = 1,
    BuildCostConfig = 2,
    BuildResProduceConfig = 3,
    BuildFixConfig = 4,
    GameResConfig = 5,
    UIEventConfig = 6,
    GridResConfig = 7,
    MapInfoConfig = 8,
    AnimeEventConfig = 9,
    MapAreaConfig = 10,
    GridEventConfig = 11,
    GridItemConfig = 12,
    TimelineEventConfig = 13,
    TimelineResConfig = 14,
    PlayerEventConfig = 15,
    BuildingEventConfig = 16,
    PanelEventCfg = 17,
    SoundEventCfg = 18,
    TalkConfig = 19,
    TalkEventConfig = 20,
    CsvEnd = 21,
};

}  // namespace CsvHelper
