// greenhex check on the cell states and state actions of the map tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "support/TempPackage.h"

namespace {

namespace fs = std::filesystem;

// Appends one faulty row at a time to a copy of the default content, then expects each message at
// the file and line of its own row.
TEST(HexContentCheck, CellStatesAndStateActions) {
    testing_support::TempPackage pkg;
    fs::copy(std::string(GREENHEX_SOURCE_DIR) + "/content", pkg.Root(),
             fs::copy_options::recursive);
    // Adds a row and returns the file:line prefix under which the checker reports it. The existing
    // lines are counted first: with n lines, the new row is line n + 1. This relies on the table
    // ending in a newline.
    auto append = [&](const std::string& table, const std::string& row) {
        const fs::path file = pkg.Root() / "CsvConfig/MapConfig" / (table + ".csv");
        int lines = 0;
        {
            // The braces around the reader close it before the same file is opened for appending.
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);)
                ++lines;
        }
        std::ofstream(file, std::ios::app) << row << "\n";
        return "CsvConfig/MapConfig/" + table + ".csv:" + std::to_string(lines + 1);
    };
    const std::string map = "地图表_MapInfoCfg";
    const std::string events = "格子事件表_GridEventCfg";
    const std::string ground = append(map, "30,30,1,3,1,,");
    const std::string cloud = append(map, "30,31,1,0,5,,");
    // In EventData the number before the colon is the action and the one after it the value: 1:7
    // asks for cloud state 7.
    const std::string cloudAction = append(events, "10090,1,1,1:7");
    const std::string groundAction = append(events, "10091,1,1,2:-1");
    const std::string unknown = append(events, "10092,1,1,9:1");

    std::ostringstream out, err;
    // The status is 1 because of the errors; the unknown action type is reported as a warning.
    EXPECT_EQ(app::Main({"check", "--package", pkg.Root().string()}, out, err), 1);
    const std::string text = out.str();
    for (const std::string& want :
         {ground + ": error: GridStatus: ground state 3 is none of 0 (clean)",
          cloud + ": error: CloudStatus: cloud state 5 is none of",
          cloudAction + ": error: EventData: 1:7 sets a cloud state that is none of 0-4",
          groundAction + ": error: EventData: 2:-1 sets a ground state that is none of 0-2",
          unknown + ": warning: EventData: action type 9 is none of 1-8; the game skips it"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

}  // namespace
