/*
 * Writes faulty scene and template files into a temporary package, runs the content checker over
 * it and compares the problems it lists for a file, each with line, severity and message. The
 * order is fixed: files are written first, then the package is made current, then the checker
 * runs, and its problems are read last. Line breaks in the JSON texts are part of the tests, since
 * the expected line numbers count them. The small text builders keep those numbers easy to
 * foresee.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ContentChecker.h"
#include "support/CheckProblems.h"
#include "support/TempPackage.h"

namespace {

using testing_support::TempPackage;

using testing_support::ProblemsOf;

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

// All files go into one package and are checked in a single run, so a file that stopped the
// checker would fail the cases of the others as well.
TEST(ObjectFileCheck, HostileFilesOnTheirLines) {
    struct Case {
        std::string file;
        // Empty means that an earlier case with the same file name has already given the text.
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
    // Writing the empty texts too would replace the shared file with nothing and lose its faults.
    for (const Case& c : cases)
        if (!c.text.empty()) pkg.Write(c.file, c.text);
    pkg.MakeCurrent();
    app::ContentChecker checker;
    checker.Run();
    int found = 0;
    for (const Case& c : cases) {
        const auto problems = ProblemsOf(checker, c.file);
        // Looks for one problem among those of the file, as Prefab/Shapes.json alone has four,
        // each a case of its own.
        EXPECT_THAT(problems, testing::Contains(c.problem)) << c.file;
        found += std::find(problems.begin(), problems.end(), c.problem) != problems.end();
    }
    // Puts the count of matched cases into the test report; it has no part in passing or failing.
    RecordProperty("found", found);
}

TEST(ObjectFileCheck, WhatTheGameLogsWhileReadingAFieldIsOnItsLine) {
    TempPackage pkg;
    pkg.Write("Prefab/Lit.json",
              "{\"name\": \"L\", \"components\": [{\"kind\": \"MeshRenderer\",\n"
              " \"fields\": {\"tint\": [1, 1, 1],\n"
              "  \"material\": \"Materials/Gone\"}}]}");
    pkg.MakeCurrent();
    app::ContentChecker checker;
    checker.Run();
    const auto problems = ProblemsOf(checker, "Prefab/Lit.json");
    // Without this, an empty list would pass, as the loop below would check nothing.
    ASSERT_FALSE(problems.empty());
    for (const std::string& p : problems)
        EXPECT_EQ(p.rfind("3: error: ", 0), 0u) << p;
}

}  // namespace
