#pragma once

#include <memory>

#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

struct BattleUnitData {
    int MaxHP = 0;
    int Damage = 0;
    float AtkInterval = 0;
    int ResId = 0;
};

/// One battle unit: its data per level.
struct CsvBattleUnitData {
    int UnitId = 0;
    CsvRecordMap<int, BattleUnitData> BattleDatas;
};

/// Battle units by unit id and level; loaded with the others, looked up by nothing yet.
class CsvBattleUnitConfig : public CsvExWrapper {
public:
    enum eCsvBuildBase { Index = 0, Level = 1, MaxHP = 2, Damage = 3, AtkInterval = 4, ResId = 5 };

    static std::unique_ptr<CsvBattleUnitConfig> CreateCsv() {
        return std::make_unique<CsvBattleUnitConfig>();
    }

    void _Load() override;
    const CsvBattleUnitData* GetData(int index) const { return m_dicData.Find(index); }

    CsvRecordMap<int, CsvBattleUnitData> m_dicData;
};

}  // namespace CsvHelper
