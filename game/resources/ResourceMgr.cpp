/*
 * Holds the amount of each resource type, filled from the config table, and announces changes on
 * the message bus. Later changes, building costs included, go through AddRes, which checks, stores
 * and then dispatches, so a listener that asks GetResCount sees the new amount. Names are not kept
 * here but read from the table on each call.
 */
#include "game/resources/ResourceMgr.h"

#include "engine/core/Log.h"
#include "game/config/CsvBuildCostConfig.h"
#include "game/config/CsvGameResConfig.h"
#include "game/config/CsvManager.h"
#include "game/frame/GameMsgMgr.h"

namespace game {

using CsvHelper::CsvManager;
using CsvHelper::eCsvType;

void ResourceMgr::Init() {
    // Cleared before the table is looked up: without a table no type exists, and AddRes refuses
    // every change.
    allResDic.clear();
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvGameResConfig>(eCsvType::GameResConfig);
    if (!table) return;
    for (const auto& [key, row] : table->GetAllData())
        allResDic.emplace(key, row.InitialNum);
}

void ResourceMgr::AddRes(int type, int changedCount) {
    const auto it = allResDic.find(type);
    if (it == allResDic.end()) {
        engine::Log::Error("添加资源出错，没有类型:" + std::to_string(type) + "对应的资源");
        return;
    }
    // Widened first because the sum can overflow an int: 2147483647 + 1 is 2147483648 here and is
    // stored as 2147483647.
    const long long next = static_cast<long long>(it->second) + changedCount;
    if (next < 0) {
        engine::Log::Error("消耗资源出错  类型:" + std::to_string(type) + " 为负数");
        return;
    }
    // Amounts have no upper bound in the game, but an int does: stop at its top.
    it->second = next > INT32_MAX ? INT32_MAX : static_cast<int>(next);
    // Listeners get a pointer to this one member, which the next accepted change overwrites, so a
    // listener that needs the values later must copy them.
    changedData = {type, changedCount, it->second};
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::ResChanged>(&changedData);
}

int ResourceMgr::GetResCount(int type) const {
    const auto it = allResDic.find(type);
    return it == allResDic.end() ? 0 : it->second;
}

std::string ResourceMgr::GetResName(int type) const {
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvGameResConfig>(eCsvType::GameResConfig);
    const CsvHelper::CsvGameResData* row = table ? table->GetData(type) : nullptr;
    return row ? row->ResName : std::string();
}

void ResourceMgr::CostBuildRes(int buildId, int level) {
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildCostConfig>(eCsvType::BuildCostConfig);
    const CsvHelper::CsvBuildCostData* group = table ? table->GetData(buildId) : nullptr;
    if (!group) return;
    const CsvHelper::BuildCostData* entry = group->GetDataByLevel(level);
    if (!entry) return;
    // Each entry stands alone: a refused one neither stops the rest nor undoes those already
    // taken, and each accepted one sends its own event.
    for (const auto& cost : entry->BuildCostRes)
        AddRes(cost.resType, -cost.costNum);
}

}  // namespace game
