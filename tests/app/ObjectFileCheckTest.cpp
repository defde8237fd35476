#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ContentChecker.h"
#include "support/TempPackage.h"

namespace {

using testing_support::TempPackage;

// The problems the checker finds in one file, as "LINE: error|warning: MESSAGE".
std::vector<std::string> ProblemsOf(const app::ContentChecker& checker, const std::string& file) {
    std::vector<std::string> out;
    for (const auto& p : checker.Problems())
        if (p.file == file)
            out.push_back(std::to_string(p.line) + ": " + (p.error ? "error" : "warning") + ": " +
                          p.message);
    return out;
}

TEST(ObjectFileCheck, SceneAndTemplateFaultsOnTheirLines) {
    TempPackage pkg;
    pkg.Write("Prefab/Fx.json", R"({"name": "Fx"})");
    pkg.Write("Prefab/Broken.json", "{\n  \"name\": \n");
    pkg.Write("Prefab/Odd.json",
              "{\"name\": \"Odd\",\n \"components\": [{\"kind\": \"Wobbler\"}]}");
    pkg.Write("Scenes/Game.json", R"({"objects": [
  {"name": "GameStarter", "components": [{"kind": "HexGameStarter", "fields": {
    "PrefabWashGrid": "Prefab/Fx",
    "PrefabClearGrid": "Prefab/Gone",
    "StartEvents": [99999999],
    "FixDelayy": 1,
    "GridRoot": {"ref": "Nowhere"}}}]}]})");
    pkg.MakeCurrent();
    app::ContentChecker checker;
    checker.Run();
    EXPECT_EQ(ProblemsOf(checker, "Prefab/Broken.json"),
              std::vector<std::string>{"3: error: not JSON: unexpected end of input"});
    EXPECT_EQ(ProblemsOf(checker, "Prefab/Odd.json"),
              std::vector<std::string>{"2: error: Odd: unknown component kind Wobbler"});
    EXPECT_EQ(
        ProblemsOf(checker, "Scenes/Game.json"),
        (std::vector<std::string>{
            "4: error: HexGameStarter.PrefabClearGrid: resource path 'Prefab/Gone' names no "
            "file in the package",
            "5: error: HexGameStarter.StartEvents: grid event 99999999 lies in no event range",
            "6: error: GameStarter/HexGameStarter: unknown field FixDelayy",
            "7: error: reference \"Nowhere\" names no object of this file"}));
}

}  // namespace
