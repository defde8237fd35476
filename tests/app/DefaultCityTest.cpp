// The default package's city guide, played to its end through `greenhex run` with the
// taps, drags and clicks of tests/fixtures/default_city.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Commands.h"

namespace {

namespace fs = std::filesystem;

TEST(DefaultCity, TheGuideWalksThroughEveryOperation) {
    const fs::path root(GREENHEX_SOURCE_DIR);
    std::ostringstream out, err;
    ASSERT_EQ(app::Main({"run", "--script", (root / "tests/fixtures/default_city.txt").string(),
                         "--package", (root / "content").string(), "--scene", "Scenes/City"},
                        out, err),
              0)
        << err.str();
    const std::string o = out.str();
    // Every step finished, in order.
    size_t at = 0;
    for (const char* node :
         {"Welcome", "Ruin demolished", "Explain building", "Build a workshop", "Show the hall",
          "Upgrade the hall", "Show the fields", "Merge the fields", "Show the barracks", "Battle",
          "Victory", "City lesson done"}) {
        at = o.find(std::string("节点播放完毕:") + node + "\"", at);
        ASSERT_NE(at, std::string::npos) << node << "\n" << o;
    }
    // What stands at the end, and the cells under it.
    const auto has = [&](const std::string& part) {
        EXPECT_NE(o.find(part), std::string::npos) << part << "\n" << o;
    };
    has(R"x("story":{"graph":"Graph/City/CityGuide","running":["City lesson done"]})x");
    has(R"x({"id":11,"name":"Workshop(Clone)","center":[6,7],"size":[2,2],"operation":0,"registered":true})x");
    has(R"x({"id":12,"name":"Hall_Lv2(Clone)","center":[3,3],"size":[2,2],"operation":0,"registered":true})x");
    has(R"x({"id":15,"name":"Field_Lv2(Clone)","center":[10.5,2.5],"size":[1,1],"operation":0,"registered":true})x");
    EXPECT_EQ(o.find(R"x("name":"Ruin")x"), std::string::npos);
    EXPECT_EQ(o.find(R"x("name":"Field_West")x"), std::string::npos);
    has(R"x("cells":"11111111111111111111111111111100111111011111001111111111111111111111111111111111111111111001100111111110011001111111111111111111111111111111")x");
    // Started on its own, the city still switches back: the story scene loads and its story
    // begins.
    EXPECT_EQ(o.find("no SwitchGameMgr"), std::string::npos) << o;
    has(R"x("story":{"graph":"Graph/StoryGraph","running":["节点:VideoNode Opening","Closing"]},"city":null)x");
}

}  // namespace
