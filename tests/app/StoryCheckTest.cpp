// greenhex check on story graphs and the templates their nodes name.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "support/TempPackage.h"

namespace {

namespace fs = std::filesystem;

// Checks a copy of the default content with broken files added. The next test holds that content
// to zero findings, so the findings looked for here come from the added files.
TEST(StoryCheck, GraphFaultsOnTheirLines) {
    testing_support::TempPackage pkg;
    fs::copy(std::string(GREENHEX_SOURCE_DIR) + "/content", pkg.Root(),
             fs::copy_options::recursive);
    // The template exists but has no listener, so the fault found is the talk that cannot end, not
    // a missing file.
    pkg.Write("UIPrefab/T/Mute.json", R"({"name": "Mute"})");
    // One listener against the two choices of node q.
    pkg.Write("UIPrefab/T/OneChoice.json", R"({"name": "OneChoice", "children": [
        {"name": "A", "components": [{"kind": "OptionEventListener", "fields": {"eventIndex": 0}}]}]})");
    pkg.Write("Timeline/NoDirector.json", R"({"name": "NoDirector"})");
    pkg.Write(
        "Graph/Bad.json",
        "{\"kind\": \"StoryGraph\", \"nodes\": [\n"                                         // 1
        "{\"id\": \"s\", \"kind\": \"StartNode\", \"out\": {\"exit\": [\"t\", \"q\"]}},\n"  // 2
        "{\"id\": \"t\", \"kind\": \"TalkNode\", \"talkContext\": \"UIPrefab/T/Mute\"},\n"  // 3
        "{\"id\": \"q\", \"kind\": \"OptionNode\", \"UIPrefab\": \"UIPrefab/T/OneChoice\",\n"
        " \"exitList\": [{}, {}], \"out\": {\"exitList 0\": [\"v\"], \"exitList 2\": "
        "[\"v\"]}},\n"                                                                       // 5
        "{\"id\": \"v\", \"kind\": \"VideoNode\", \"data\": {\"clip\": \"Video/Gone\"}},\n"  // 6
        "{\"id\": \"lost\", \"kind\": \"TimelineNode\",\n"                                   // 7
        " \"TimelineInfo\": {\"TimelinePrefab\": \"Timeline/NoDirector\"}},\n"               // 8
        "{\"id\": \"x\", \"kind\": \"Teleport\"},\n"                                         // 9
        "{\"id\": \"w\", \"kind\": \"WaitNode\", \"speed\": 3}\n"                            // 10
        "]}\n");
    // A graph without nodes is only a warning.
    pkg.Write("Graph/Empty.json", R"({"kind": "StoryGraph", "nodes": []})");
    // Well-formed JSON, so that only the graph kind is at fault.
    pkg.Write("Graph/NotAGraph.json", R"({"kind": "Storyline", "nodes": []})");

    std::ostringstream out, err;
    // Status 1 means that the check ran and found errors; bad command lines give 2.
    EXPECT_EQ(app::Main({"check", "--package", pkg.Root().string()}, out, err), 1);
    const std::string text = out.str();
    // Each text is searched for on its own, so order does not matter and further findings, such as
    // other unreached nodes, do not fail the test.
    for (const char* want : {
             "Graph/Bad.json:3: error: TalkNode \"t\": talk panel \"UIPrefab/T/Mute\" has no "
             "OptionEventListener for Talk_End; the talk never ends",
             "Graph/Bad.json:4: error: OptionNode \"q\": choice panel \"UIPrefab/T/OneChoice\" has "
             "1 OptionEventListener for its 2 choices",
             "Graph/Bad.json:5: error: OptionNode node \"q\" has no output port \"exitList 2\"",
             "Graph/Bad.json:5: warning: OptionNode \"q\": choice port \"exitList 1\" leads "
             "nowhere",
             "Graph/Bad.json:6: error: ",  // the clip names no file
             "Graph/Bad.json:7: warning: TimelineNode \"lost\" is not reached from any StartNode",
             "Graph/Bad.json:8: error: TimelineNode \"lost\": timeline template "
             "\"Timeline/NoDirector\" has no Director on its root object",
             "Graph/Bad.json:9: error: unknown node kind \"Teleport\" of node \"x\"",
             "Graph/Bad.json:10: error: WaitNode has no field \"speed\"",
             "Graph/Empty.json:1: warning: the graph has no StartNode",
             "Graph/NotAGraph.json:1: error: unknown graph kind \"Storyline\"",
         })
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_NE(text.find("Video/Gone"), std::string::npos) << text;
}

TEST(StoryCheck, TheDefaultPackageIsClean) {
    std::ostringstream out, err;
    // Without --package the default content is checked. Status 0 alone would not do: the summary
    // line also rules out warnings, so new content has to be free of both.
    EXPECT_EQ(app::Main({"check"}, out, err), 0) << out.str();
    EXPECT_NE(out.str().find("0 errors, 0 warnings"), std::string::npos) << out.str();
}

}  // namespace
