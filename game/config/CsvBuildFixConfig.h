#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/config/CsvBuildCostConfig.h"
#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// The repair of a damaged building of one type and level.
struct BuildFixData {
    std::vector<BuildRelyData> RelyBuildings;
    std::vector<BuildCostResData> FixCostRes;
    std::string ResPath;  // model of the damaged building; empty means the normal model
    std::vector<int> Events;
};

struct CsvBuildFixData {
    int BuildId = 0;
    CsvRecordMap<int, BuildFixData> UpLevDatas;
};

/// Building repairs by building type and level.
class CsvBuildFixConfig : public CsvExWrapper {
public:
    enum eCsvBuildFix {
        Index = 0,
        Level = 1,
        RelyBuildings = 2,
        UpLevelCostRes = 3,
        ResPath = 4,
        Events = 5,
    };

    static std::unique_ptr<CsvBuildFixConfig> CreateCsv() {
        return std::make_unique<CsvBuildFixConfig>();
    }

    void _Load() override;
    const CsvBuildFixData* GetData(int index) const { return m_dicData.Find(index); }
    const BuildFixData* GetData(int index, int level) const {
        const CsvBuildFixData* group = m_dicData.Find(index);
        return group ? group->UpLevDatas.Find(level) : nullptr;
    }

    CsvRecordMap<int, CsvBuildFixData> m_dicData;
};

}  // namespace CsvHelper
