/*
 * Holds what each building type produces at each level, in two nested maps: GetData picks the
 * type's group, then GetDataByLevel picks the product list. Both return pointers into the table,
 * so callers must check for null and not outlive it.
 */
#pragma once

#include <cfloat>
#include <memory>
#include <vector>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct ResProductData {
    int resId = -1;
    // The default is the largest float, so an entry that was not parsed does not read as instant
    // production.
    float duration = FLT_MAX;  // seconds
    int count = 0;
};

struct CsvBuildResProduceData {
    int BuildId = 0;
    CsvRecordMap<int, std::vector<ResProductData>> ProductResInfos;

    const std::vector<ResProductData>* GetDataByLevel(int level) const {
        return ProductResInfos.Find(level);
    }
};

/// Resource production by building type and level; looked up by nothing yet.
class CsvBuildResProduceConfig : public CsvExWrapper {
public:
    enum eCsvBuildUpLev { BuildId = 0, Level = 1, ProductResInfo = 2 };

    static std::unique_ptr<CsvBuildResProduceConfig> CreateCsv() {
        return std::make_unique<CsvBuildResProduceConfig>();
    }

    void _Load() override;
    const CsvBuildResProduceData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvBuildResProduceData> m_dicData;
};

}  // namespace CsvHelper
