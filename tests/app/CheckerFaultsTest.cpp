// Hostile and careless content: every fault is one checker line on the line of what it is
// about, and nothing crashes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ContentChecker.h"
#include "support/CheckCopy.h"
#include "support/TempPackage.h"

namespace {

using testing_support::CheckCopy;
using testing_support::TempPackage;

// Serves both as the path to write inside the package and as the start of the expected checker
// lines, so the two cannot drift apart.
constexpr const char* kBase = "CsvConfig/BuildConfig/建筑基础属性表_BuildBaseCfg.csv";
constexpr const char* kCost = "CsvConfig/BuildConfig/建筑建造信息表_BuildCostCfg.csv";
constexpr const char* kHeader =
    "note\nIndex,Name,UpLevelType,MaxLevel,CanBattle,CanDestory,ProductRes,MaxNumByLevel,"
    "GridCount,ResIcon,DamagedEvents\na,b,c,d,e,f,g,h,i,j,k\nint,string,int,int,bool,bool,bool,"
    "string,int,string,string\n";

// Runs the checker once per case through CheckCopy, with that case's change, and looks for one
// expected line in the result. Other lines may appear beside it, so a case does not prove that its
// fault is the only one reported.
TEST(CheckerFaults, PackageFilesOnTheirLines) {
    struct Case {
        std::function<void(TempPackage&)> change;
        std::string problem;  // the start of a line `greenhex check` prints
    };
    // Declared before the cases because the symlink case captures it by reference; its folder has
    // to exist until the loop has run.
    TempPackage outside;  // a folder beside the package, for a link that leads out
    outside.Write("Scene.json", "{\"objects\": []}");
    const std::string settings =
        "{\n"
        " \"startScene\": \"../Scenes/HexGame\",\n"
        " \"referenceResolution\": [0, 720],\n"
        " \"layers\": {\"18\": \"Building\",\n   \"40\": \"Sky\"},\n"
        " \"saveStringKey\": \"short\",\n"
        " \"assetBundleMask\": 300,\n"
        " \"cryptCompressKey\": 5,\n"
        " \"logEndpoint\": \"http://logs.example/c\",\n"
        " \"logCaFile\": \"../ca.pem\",\n"
        " \"colour\": \"blue\"\n"
        "}\n";
    // Captures the path and text by value, since the parameters are gone by the time the returned
    // change is called.
    auto write = [](std::string file, std::string text) {
        return [file, text](TempPackage& p) { p.Write(file, text); };
    };
    // These cases share the whole faulty settings text and differ only in the line they look for,
    // which also shows that one bad entry does not hide the others.
    auto settingsCase = [&](std::string problem) {
        return Case{write("settings.json", settings), problem};
    };
    const Case cases[] = {
        settingsCase("settings.json:2: error: startScene: resource path '../Scenes/HexGame' leads "
                     "outside the package"),
        settingsCase("settings.json:3: error: \"referenceResolution\" must be [width, height]"),
        settingsCase("settings.json:5: error: layer \"40\" must be 0 to 31 with a name"),
        settingsCase("settings.json:6: error: \"saveStringKey\" must be eight characters"),
        settingsCase("settings.json:7: error: \"assetBundleMask\" must be a byte value 0 to 255"),
        settingsCase("settings.json:8: error: \"cryptCompressKey\" must be 64 hexadecimal digits"),
        settingsCase("settings.json:9: error: \"logEndpoint\" must be empty or an https:// URL"),
        settingsCase(
            "settings.json:10: error: \"logCaFile\" must be a file path inside the package"),
        settingsCase("settings.json:11: warning: unknown key \"colour\" ignored"),
        {write("settings.json", "{\"startScene\": \"Scenes/Nowhere\"}"),
         "settings.json:1: error: startScene: resource path 'Scenes/Nowhere' names no file"},
        {write("settings.json", "{\n\"logCaFile\": \"/etc/ssl/ca.pem\"}"),
         "settings.json:2: error: \"logCaFile\" must be a file path inside the package"},
        {write("settings.json", "{\n\n\"logCaFile\": \"certs/none.pem\"}"),
         "settings.json:3: error: logCaFile: 'certs/none.pem' names no file inside the package"},
        {write("settings.json", "{\"startScene\":\n"), "settings.json:2: error: not JSON"},
        {write("settings.json", "[1, 2]"),
         "settings.json:1: error: settings must be a JSON object"},
        {[&](TempPackage& p) {
             // The link sits inside Scenes but its target is in the other package folder, so the
             // path looks fine until the link is resolved. The expected line number is 0, as the
             // fault concerns the link and not a line of text.
             std::filesystem::create_symlink(outside.Root() / "Scene.json",
                                             p.Root() / "Scenes/Linked.json");
         },
         "Scenes/Linked.json:0: error: resource path 'Scenes/Linked' leads outside the package"},
        {write(kBase, std::string(kHeader) + "101,农田,0,1000000000,0,1,1,1:3,1,,\n"),
         std::string(kBase) + ":5: warning: MaxLevel: building 101 (MaxLevel 1000000000) lies "
                              "beyond its last cost row (level 3 in 建筑建造信息表_BuildCostCfg): "
                              "levels 4-1000000000 cannot be built"},
        {write(kBase, std::string(kHeader) + "101,农田,0,5,0,1,1,1:3,1,,\n"
                                             "107,井,0,2147483647,0,1,1,1:3,1,,\n"),
         std::string(kBase) + ":6: error: MaxLevel: building 107 (MaxLevel 2147483647) has no "
                              "levels 1-2147483647 in 建筑建造信息表_BuildCostCfg"},
        {[](TempPackage& p) {
             // Level 2 of the farm taken out: a gap below the last cost row.
             const std::filesystem::path file = p.Root() / kCost;
             std::ifstream in(file);
             std::string text, line;
             // getline drops the newline, so each kept line gets it back. The comma after the 2
             // limits the match to level 2 and would spare a row such as "101,20,".
             while (std::getline(in, line))
                 if (line.rfind("101,2,", 0) != 0) text += line + "\n";
             // Closed before the same file is written again, since some platforms refuse to
             // replace a file that is still open.
             in.close();
             p.Write(kCost, text);
         },
         std::string(kBase) + ":5: error: MaxLevel: building 101 (MaxLevel 3) has no level 2 in "
                              "建筑建造信息表_BuildCostCfg"},
        {write(kBase, std::string(kHeader) + "101,农田,0,3,0,1,1,1:3,1,UI/Icon/Gone,\n"),
         std::string(kBase) + ":5: error: ResIcon: resource path 'UI/Icon/Gone' names no file"},
        {write(kBase, std::string(kHeader) + "101,农\xff田,0,3,0,1,1,1:3,1,,\n"),
         std::string(kBase) + ":5: error: invalid UTF-8 (byte 0xFF); the game reads it as U+FFFD"},
        {write(kBase, std::string(kHeader) +
                          "101,\xe5\x86,0,3,0,1,1,1:3,1,,\n109,\xed\xa0\x80,0,2,0,0,1,1:1,3,,\n"),
         std::string(kBase) + ":6: error: invalid UTF-8 (byte 0xED)"},
    };
    int found = 0;
    for (const Case& c : cases) {
        const auto lines = CheckCopy(c.change);
        // rfind with position 0 can only match at the start, so a problem quoted in the middle of
        // another line does not count.
        const bool has = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(c.problem, 0) == 0;
        });
        // An expectation rather than an assertion, so one missing line does not stop the remaining
        // cases; the message prints all lines the checker gave.
        EXPECT_TRUE(has) << "missing: " << c.problem << "\n" << testing::PrintToString(lines);
        found += has;
    }
    // Puts the number of matched cases in the test report, 21 when none is missing, so a partial
    // failure shows how many still hold.
    RecordProperty("found", found);
}

}  // namespace
