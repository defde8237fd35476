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
#include "support/TempPackage.h"

namespace {

using testing_support::TempPackage;

// "LINE: error|warning: MESSAGE" of every problem of one file.
std::vector<std::string> ProblemsOf(const app::ContentChecker& checker, const std::string& file) {
    std::vector<std::string> out;
    for (const auto& p : checker.Problems())
        if (p.file == file)
            out.push_back(std::to_string(p.line) + ": " + (p.error ? "error" : "warning") + ": " +
                          p.message);
    return out;
}

// One object per line, each the only child of the one above.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"name\": \"n" + std::to_string(i) + "\", \"children\": [\n";
    text += "{}";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

// A scene of one starter object whose fields are `fields`, one per line from line 3.
std::string Starter(const std::string& fields) {
    return "{\"objects\": [{\"name\": \"GridRoot\"},\n"
           " {\"name\": \"S\", \"components\": [{\"kind\": \"HexGameStarter\", \"fields\": {\n" +
           fields + "}}]}]}";
}

TEST(CheckerFaults, ObjectFilesOnTheirLines) {
    struct Case {
        std::string file;
        std::string text;
        std::string problem;  // "LINE: error|warning: MESSAGE"
    };
    const Case cases[] = {
        {"Prefab/Deep.json", Nested(40000),
         "100: error: n99: objects nest deeper than 100 levels; the children of this object are "
         "left out"},
        {"Scenes/Five.json", R"({"objects": 5})",
         "1: error: a scene file needs an \"objects\" list"},
        {"Scenes/Items.json", "{\"objects\": [\n{\"name\": \"A\"},\n 5]}",
         "3: error: an object must be a JSON object"},
        {"Scenes/Float.json", Starter("\"FixDelay\": 1,\n\"PrebuildHeight\": \"high\""),
         "4: error: S/HexGameStarter.PrebuildHeight: expected float"},
        {"Scenes/Ints.json", Starter("\"StartEvents\": [10001, \"x\"]"),
         "3: error: S/HexGameStarter.StartEvents: expected int list"},
        {"Scenes/Ref.json", Starter("\"FixDelay\": 1,\n\n\"GridRoot\": 5"),
         "5: error: S/HexGameStarter.GridRoot: expected reference"},
        {"Scenes/Template.json", Starter("\"PrefabWashGrid\": 7"),
         "3: error: S/HexGameStarter.PrefabWashGrid: expected template"},
        {"Scenes/Vec.json", Starter("\"CameraLB\": [1]"),
         "3: error: S/HexGameStarter.CameraLB: expected [x, y] whole numbers"},
        {"Scenes/Twice.json",
         "{\"objects\": [{\"name\": \"GridRoot\"}, {\"name\": \"GridRoot\"},\n"
         " {\"name\": \"S\", \"components\": [{\"kind\": \"HexGameStarter\", \"fields\": {\n"
         "\"GridRoot\": {\"ref\": \"GridRoot\"}}}]}]}",
         "3: warning: reference \"GridRoot\" names more than one object of this file; the first is "
         "taken"},
        {"Prefab/Shapes.json",
         "{\"name\": \"P\",\n \"layer\": 99,\n \"scale\": 1,\n \"components\": 5,\n \"wings\": 2}",
         "2: error: P: \"layer\" must be 0 to 31 or a layer name of the settings"},
        {"Prefab/Shapes.json", "", "3: error: P: \"scale\" must be [x, y, z]"},
        {"Prefab/Shapes.json", "", "4: error: P: \"components\" must be a list"},
        {"Prefab/Shapes.json", "", "5: warning: P: unknown key \"wings\" ignored"},
        {"Prefab/Kinds.json",
         "{\"name\": \"K\", \"components\": [\n{\"kind\": 5},\n{\"fields\": {}},\n 7]}",
         "2: error: K: a component needs a \"kind\""},
        {"Prefab/Kinds.json", "", "3: error: K: a component needs a \"kind\""},
        {"Prefab/Kinds.json", "", "4: error: K: a component needs a \"kind\""},
    };
    TempPackage pkg;
    for (const Case& c : cases)
        if (!c.text.empty()) pkg.Write(c.file, c.text);
    pkg.MakeCurrent();
    app::ContentChecker checker;
    checker.Run();
    int found = 0;
    for (const Case& c : cases) {
        const auto problems = ProblemsOf(checker, c.file);
        EXPECT_THAT(problems, testing::Contains(c.problem)) << c.file;
        found += std::find(problems.begin(), problems.end(), c.problem) != problems.end();
    }
    RecordProperty("found", found);
}

// The lines `greenhex check` prints for a copy of the default package changed by `change`.
std::vector<std::string> CheckCopy(const std::function<void(TempPackage&)>& change) {
    TempPackage pkg;
    std::filesystem::copy(GREENHEX_SOURCE_DIR "/content", pkg.Root(),
                          std::filesystem::copy_options::recursive);
    change(pkg);
    std::ostringstream out, err;
    app::Main({"check", "--package", pkg.Root().string()}, out, err);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

constexpr const char* kBase = "CsvConfig/BuildConfig/建筑基础属性表_BuildBaseCfg.csv";
constexpr const char* kCost = "CsvConfig/BuildConfig/建筑建造信息表_BuildCostCfg.csv";
constexpr const char* kHeader =
    "note\nIndex,Name,UpLevelType,MaxLevel,CanBattle,CanDestory,ProductRes,MaxNumByLevel,"
    "GridCount,ResIcon,DamagedEvents\na,b,c,d,e,f,g,h,i,j,k\nint,string,int,int,bool,bool,bool,"
    "string,int,string,string\n";

TEST(CheckerFaults, PackageFilesOnTheirLines) {
    struct Case {
        std::function<void(TempPackage&)> change;
        std::string problem;  // the start of a line `greenhex check` prints
    };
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
    auto write = [](std::string file, std::string text) {
        return [file, text](TempPackage& p) { p.Write(file, text); };
    };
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
             while (std::getline(in, line))
                 if (line.rfind("101,2,", 0) != 0) text += line + "\n";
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
        const bool has = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(c.problem, 0) == 0;
        });
        EXPECT_TRUE(has) << "missing: " << c.problem << "\n" << testing::PrintToString(lines);
        found += has;
    }
    RecordProperty("found", found);
}

}  // namespace
