#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// A required building: type and level.
struct BuildRelyData {
    int buildingId = -1;
    int level = 0;
};

/// A resource the player must own (`requireNum`) and the amount spent (`costNum`).
struct BuildCostResData {
    int resType = -1;
    int requireNum = 0;
    int costNum = 0;
};

struct BuildRemoveGainData {
    int resType = -1;
    int gainNum = 0;
};

struct BuildCostData {
    std::vector<BuildRelyData> RelyBuildings;
    std::vector<BuildCostResData> BuildCostRes;
    std::vector<BuildRemoveGainData> RemoveGainRes;
    std::string ResPath;  // model template of the type at this level
    engine::Vec3 Scale;
};

/// The costs of one building type, per level.
struct CsvBuildCostData {
    int BuildId = 0;
    CsvRecordMap<int, BuildCostData> CostDatas;

    /// Logs an error when the level has no row.
    const BuildCostData* GetDataByLevel(int level) const;
};

/// Building costs by building type and level.
class CsvBuildCostConfig : public CsvExWrapper {
public:
    enum eCsvBuildCost {
        Index = 0,
        Level = 1,
        RelyBuildings = 2,
        BuildCostRes = 3,
        RemoveGainRes = 4,
        ResPath = 5,
        Scale = 6,
    };

    static std::unique_ptr<CsvBuildCostConfig> CreateCsv() {
        return std::make_unique<CsvBuildCostConfig>();
    }

    void _Load() override;
    /// Logs an error when the type has no rows.
    const CsvBuildCostData* GetData(int index) const;

    // The entry forms of the compound cells, shared with the repair table. An empty
    // cell gives no entries when `emptyIsNone`, otherwise one entry of defaults.
    static std::vector<BuildRelyData> ParseRely(const CsvEx& csv, int row, int col,
                                                bool emptyIsNone);
    static std::vector<BuildCostResData> ParseCostRes(const CsvEx& csv, int row, int col,
                                                      bool emptyIsNone);
    static std::vector<BuildRemoveGainData> ParseRemoveGain(const CsvEx& csv, int row, int col,
                                                            bool emptyIsNone);

    CsvRecordMap<int, CsvBuildCostData> m_dicData;
};

}  // namespace CsvHelper
