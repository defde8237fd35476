#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace bench_support {

constexpr int kLargeRows = 100000;

/// The default package copied to `root`, with a map of `rows` cells (100,000 unless told)
/// in rows of 400 and one grid event per cell: the large package the table benchmarks read.
/// With 0 rows it is the default package as it ships.
inline void WriteLargeTables(const std::filesystem::path& root, int rows = kLargeRows) {
    namespace fs = std::filesystem;
    fs::copy(GREENHEX_SOURCE_DIR "/content", root, fs::copy_options::recursive);
    if (rows == 0) return;
    std::string map =
        "地图\nPosX,PosY,GridType,GridStatus,CloudStatus,SpecificBuildType,ItemPath\n"
        "列,行,地块类型,地面状态,云状态,指定建筑,物品路径\nint,int,int,int,int,string,string\n";
    for (int i = 0; i < rows; ++i)
        map += std::to_string(i % 400 - 200) + "," + std::to_string(i / 400 - 125) + "," +
               std::to_string(1 + i % 2) + "," + std::to_string(i % 3) + "," +
               std::to_string(i % 5) + "," + (i % 7 == 0 ? "101|109" : "") + ",\n";
    std::ofstream(root / "CsvConfig/MapConfig/地图表_MapInfoCfg.csv", std::ios::binary) << map;
    std::string events =
        "格子事件\nIndex,UseLocalPos,Grids,EventData\n事件id,相对位置,区域,事件\n"
        "int,bool,string,string\n";
    for (int i = 0; i < rows; ++i)
        events += std::to_string(10000 + i) + "," + std::to_string(i % 2) + "," +
                  std::to_string(1 + i % 4) + (i % 3 == 0 ? ",1:1|2:0\n" : ",2:0\n");
    std::ofstream(root / "CsvConfig/MapConfig/格子事件表_GridEventCfg.csv", std::ios::binary)
        << events;
}

}  // namespace bench_support
