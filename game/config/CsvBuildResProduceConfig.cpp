/*
 * Reads production rows into groups by building type, each mapping a level to a list of products.
 * A row's compound cell is split into items at "|" and each item into three integers at ":", so
 * one level can yield several resources.
 */
#include "game/config/CsvBuildResProduceConfig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/config/CsvCompound.h"

namespace CsvHelper {

void CsvBuildResProduceConfig::_Load() {
    LoadGroups(
        m_dicData, "建筑资源产出表有重复的配置字段:",
        [](int key) {
            CsvBuildResProduceData group;
            group.BuildId = key;
            return group;
        },
        [this](CsvBuildResProduceData& group, int row) {
            const int level = m_csv.GetIntData(row, Level);
            std::vector<ResProductData> infos;
            // Split turns an empty cell into one empty item, so the list has at least one entry.
            for (std::string_view item :
                 CsvCompound::Split(m_csv.GetData(row, ProductResInfo), '|')) {
                ResProductData d;
                if (!item.empty()) {
                    const auto parts = CsvCompound::Split(item, ':');
                    if (parts.size() == 3) {
                        d.resId = CsvCompound::Int(m_csv, parts[0]);
                        // The cell holds tenths of a second: "3:25:10" gives resource 3, 2.5
                        // seconds and count 10.
                        d.duration = static_cast<float>(CsvCompound::Int(m_csv, parts[1])) / 10.0f;
                        d.count = CsvCompound::Int(m_csv, parts[2]);
                    } else {
                        engine::Log::Error(
                            "建筑资源产出表_BuildResProduceCfg 解析ProductResInfo字段失败");
                    }
                }
                // Empty and malformed items are added too, with their defaults, so entries keep
                // the positions of the cell's items.
                infos.push_back(d);
            }
            if (!group.ProductResInfos.TryAdd(level, std::move(infos)))
                engine::Log::Error(engine::Format("建筑资源产出表配置有问题: 建筑id:%d 等级重复:%d",
                                                  group.BuildId, level));
        });
}

}  // namespace CsvHelper
