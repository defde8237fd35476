/*
 * Reads the building cost table into groups by building type, each holding one record per level. A
 * lookup takes two steps: GetData for the type, then GetDataByLevel on the group it returns. The
 * compound cells share one splitter, which is told how many parts an item has and how to fill an
 * entry from them. Malformed items and repeated levels are logged and the load goes on; a failed
 * lookup logs and returns null.
 */
#include "game/config/CsvBuildCostConfig.h"

#include <limits>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {
namespace {

// Items split at "|"; each item of exactly `count` ":"-parts fills one entry, an empty item
// keeps the defaults quietly, any other item keeps them and logs `error`.
template <class Entry, class Fill>
std::vector<Entry> ParseEntries(const CsvEx& csv, int row, int col, bool emptyIsNone, size_t count,
                                const char* error, Fill fill) {
    std::vector<Entry> out;
    const std::string_view cell = csv.GetData(row, col);
    if (cell.empty() && emptyIsNone) return out;
    // One entry is added per item, even a bad one, so positions match the cell: with two-part
    // items, "1:2||3:4" gives three entries, the middle one holding defaults.
    for (std::string_view item : CsvCompound::Split(cell, '|')) {
        Entry e;
        if (!item.empty()) {
            const auto parts = CsvCompound::Split(item, ':');
            if (parts.size() == count)
                fill(e, parts);
            else
                engine::Log::Error(error);
        }
        out.push_back(e);
    }
    return out;
}

}  // namespace

std::vector<BuildRelyData> CsvBuildCostConfig::ParseRely(const CsvEx& csv, int row, int col,
                                                         bool emptyIsNone) {
    return ParseEntries<BuildRelyData>(
        csv, row, col, emptyIsNone, 2, "建筑建造信息表_BuildCostCfg 解析RelyBuildings字段失败",
        [&](BuildRelyData& e, const std::vector<std::string_view>& p) {
            e.buildingId = CsvCompound::Int(csv, p[0]);
            e.level = CsvCompound::Int(csv, p[1]);
        });
}

std::vector<BuildCostResData> CsvBuildCostConfig::ParseCostRes(const CsvEx& csv, int row, int col,
                                                               bool emptyIsNone) {
    return ParseEntries<BuildCostResData>(
        csv, row, col, emptyIsNone, 3, "建筑建造信息表_BuildCostCfg 解析BuildCostRes字段失败",
        [&](BuildCostResData& e, const std::vector<std::string_view>& p) {
            // For "5:100:80" the player must own 100 of type 5 and 80 are taken. A part that is
            // not an integer reads as 0.
            e.resType = CsvCompound::Int(csv, p[0]);
            e.requireNum = CsvCompound::Int(csv, p[1]);
            e.costNum = CsvCompound::Int(csv, p[2]);
            // The amount taken is negated: the one int without a negation is refused here.
            if (e.costNum != std::numeric_limits<int>::min()) return;
            engine::Log::Error(
                "建筑建造信息表_BuildCostCfg BuildCostRes的数量超出范围: " + std::string(p[0]) +
                ":" + std::string(p[1]) + ":" + std::string(p[2]));
            // The whole entry goes back to its defaults, so resType is -1, but it still keeps its
            // place in the list.
            e = BuildCostResData{};
        });
}

std::vector<BuildRemoveGainData> CsvBuildCostConfig::ParseRemoveGain(const CsvEx& csv, int row,
                                                                     int col, bool emptyIsNone) {
    return ParseEntries<BuildRemoveGainData>(
        csv, row, col, emptyIsNone, 2, "建筑建造信息表_BuildCostCfg 解析RemoveGainRes字段失败",
        [&](BuildRemoveGainData& e, const std::vector<std::string_view>& p) {
            e.resType = CsvCompound::Int(csv, p[0]);
            e.gainNum = CsvCompound::Int(csv, p[1]);
        });
}

void CsvBuildCostConfig::_Load() {
    // The first function starts the group of a building type; the second adds one table row to
    // that group as a level.
    LoadGroups(
        m_dicData, "建筑建造信息表有重复的配置字段:",
        [](int key) {
            CsvBuildCostData group;
            group.BuildId = key;
            return group;
        },
        [this](CsvBuildCostData& group, int row) {
            BuildCostData d;
            const int level = m_csv.GetIntData(row, Level);
            d.RelyBuildings = ParseRely(m_csv, row, RelyBuildings, true);
            d.BuildCostRes = ParseCostRes(m_csv, row, BuildCostRes, true);
            d.RemoveGainRes = ParseRemoveGain(m_csv, row, RemoveGainRes, true);
            d.ResPath = m_csv.GetData(row, ResPath);
            // The cell holds ten-thousandths: 15000 gives 1.5 on all three axes. An unreadable
            // cell reads as 0 and so gives a zero scale.
            const float s = static_cast<float>(m_csv.GetIntData(row, Scale)) / 10000.0f;
            d.Scale = {s, s, s};
            // The record does not store its level; the level exists only as the key here.
            if (!group.CostDatas.TryAdd(level, std::move(d)))
                engine::Log::Error(engine::Format("建筑建造信息表配置有问题: 建筑id:%d 等级重复:%d",
                                                  group.BuildId, level));
        });
}

const CsvBuildCostData* CsvBuildCostConfig::GetData(int index) const {
    const CsvBuildCostData* d = m_dicData.Find(index);
    if (d == nullptr)
        engine::Log::Error("建筑建造信息表中 没有建筑:" + std::to_string(index) + " 的配置");
    return d;
}

// A type that has a group can still lack this level, so the results of both lookup steps need a
// null check.
const BuildCostData* CsvBuildCostData::GetDataByLevel(int level) const {
    const BuildCostData* d = CostDatas.Find(level);
    if (d == nullptr)
        engine::Log::Error("建筑建造信息表中" + std::to_string(BuildId) +
                           " 对应的建筑等级:" + std::to_string(level) + " 没有配置!!!!!!!!!!!!!");
    return d;
}

}  // namespace CsvHelper
