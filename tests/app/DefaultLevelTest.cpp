// The default package's first level played through `greenhex run` with taps, drags and
// clicks only, as a person plays it: each lesson leads to the next one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "support/DefaultLevelScripts.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using namespace testing_support::default_level;

struct Way {
    const char* name;
    const char* atTheOffer;
    bool story = false;  // from the default start scene, through the story
};

void PrintTo(const Way& way, std::ostream* os) {
    *os << way.name;
}

class DefaultLevel : public testing::TestWithParam<Way> {};

TEST_P(DefaultLevel, EachLessonLeadsToTheNext) {
    testing_support::TempDir dir;
    const fs::path file = dir / "script.txt";
    const bool story = GetParam().story;
    std::ofstream(file) << (story ? kStory : "") << kToTheOffer << GetParam().atTheOffer
                        << kFromTheOffer << (story ? kThanks : "")
                        << (story ? kClosingAndFight : "");
    std::ostringstream out, err;
    app::Args args = {"run", "--script", file.string(), "--package",
                      (fs::path(GREENHEX_SOURCE_DIR) / "content").string()};
    if (!story) args.insert(args.end(), {"--scene", "Scenes/HexGame"});
    const int status = app::Main(args, out, err);
    ASSERT_EQ(status, 0) << err.str();
    const std::string o = out.str();
    const auto has = [&](const std::string& text) {
        EXPECT_NE(o.find(text), std::string::npos) << text << "\n" << o;
    };
    has("\"talk\":null}}");
    EXPECT_EQ(o.find("位置:(1, -2)"), std::string::npos) << "the map took a tap under the guide";
    has("\"items\":[{\"id\":1,\"pos\":[-1,-1],\"picking\":false}]");
    if (*GetParam().atTheOffer) has("\"items\":[{\"id\":3,\"pos\":[-1,-1],\"picking\":false}]");
    // The music, and the effects of clearing and picking up, were heard on the way.
    const size_t panel = o.find(
        "\"Panel_BuildFarm(Clone)\"],\"sound\":{\"music\":"
        "\"Sound/Music/Bgm_HexGame\",\"loop\":true,\"effects\":[");
    ASSERT_NE(panel, std::string::npos) << o;
    const std::string heard = o.substr(panel, o.find(']', o.find("effects", panel)) - panel);
    for (const char* effect : {"Sfx_Click", "Sfx_Clear", "Sfx_Pick"})
        EXPECT_NE(heard.find(effect), std::string::npos) << effect << " in " << heard;
    has("\"masks\":[{\"pos\":[2,-3],\"status\":\"green\"}],\"preview\":{\"type\":101,\"level\":1,"
        "\"pos\":[2,-3],\"corner\":-1,\"confirmEnabled\":true}");
    // Placed and paid for; the camera went south to the farmland and the merge guide is up.
    has("{\"uid\":4,\"type\":101,\"level\":1,\"damaged\":false,\"pos\":[2,-3]");
    has("\"resources\":{\"1\":250,\"2\":100,\"3\":20},\"camera\":{\"pos\":[4.8,20,-33.41],"
        "\"moving\":false},\"panels\":[\"UIPrefab/Guide/GuideMerge\",\"UIPrefab/Panel/"
        "ShopButton\",\"UIPrefab/PanelMain\"],"
        "\"talk\":{\"talkId\":3,\"step\":1,\"text\":\"把下面");
    has("\"effects\":[\"Sound/Effect/Sfx_Click\",\"Sound/Effect/Sfx_Build\"]}");
    has("\"buildings\":[{\"uid\":1,\"type\":101,\"level\":2,\"damaged\":false,\"pos\":[4,-5]");
    has("\"talk\":{\"talkId\":4,\"step\":1,\"text\":\"旁边的净化塔坏了");
    has("\"effects\":[\"Sound/Effect/Sfx_Merge\"]");
    has("{\"uid\":2,\"type\":109,\"level\":1,\"damaged\":false,\"pos\":[6,-5],\"corner\":-1,"
        "\"fixButton\":\"hidden\",\"ready\":{}}");
    // The goal line followed the guide to its last lesson, ticked off; the cloud's hand is
    // gone with the cloud.
    has("\"goal\":{\"id\":5,\"text\":\"点锤子修好净化塔\",\"done\":true}");
    const std::string lastUi = o.substr(o.rfind("\"ui\":["));
    EXPECT_EQ(lastUi.find("Hand_Cloud"), std::string::npos) << lastUi;
    // The repair ends the level: its goal's reward (100 gold, 10 water) is paid at once.
    has("\"resources\":{\"1\":320,\"2\":100,\"3\":25},\"sound\":{\"music\":"
        "\"Sound/Music/Bgm_HexGame\",\"loop\":true,\"effects\":[\"Sound/Effect/Sfx_Fix\"");
    if (!story) return;
    // The story handed over to the map, waited beside it, closed after the level and went on
    // to the fight.
    has("\"story\":{\"graph\":\"Graph/StoryGraph\",\"running\":[\"Closing\",\"HexGame\"]}");
    has("\"text\":\"LoadUIPrefab:UIPrefab/Story/StoryTalk_Closing\"");
    has("\"story\":{\"graph\":\"Graph/StoryGraph\",\"running\":[\"HexGame\",\"Fight\"]}");
    // The battle won and left by its end button, the story goes to the city, whose guide
    // starts.
    has("\"fight\":{\"mode\":\"DialogueMoment\"");
    has("\"text\":\"节点播放完毕:To the city\"");
    has("\"story\":{\"graph\":\"Graph/City/CityGuide\",\"running\":[\"Welcome\"]}");
}

// The whole story: the level, the battle, the city guide played to its end, and back to the
// map, which is as it was left: one start-up, the same cells, buildings, resources and music.
TEST(DefaultTrip, TheSettlementIsAsItWasLeftAfterTheCity) {
    const fs::path root(GREENHEX_SOURCE_DIR);
    std::ifstream cityScript(root / "tests/fixtures/default_city.txt");
    std::string city;
    for (std::string line; std::getline(cityScript, line);)
        if (!line.starts_with("dump")) city += line + "\n";
    const std::string map =
        "dump cells actors buildings items resources switches player timers panels camera goal\n";
    testing_support::TempDir dir;
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << kStory << kToTheOffer << kFromTheOffer << kThanks << map
                        << kClosingAndFight << city << "frames 3\ndump story sound\n"
                        << map;
    std::ostringstream out, err;
    ASSERT_EQ(
        app::Main({"run", "--script", file.string(), "--package", (root / "content").string()}, out,
                  err),
        0)
        << err.str();
    const std::string o = out.str();
    std::vector<std::string> maps;
    std::istringstream lines(o);
    for (std::string line; std::getline(lines, line);)
        if (const size_t at = line.find("\"cells\":");
            line.starts_with("{\"dump\"") && at != std::string::npos)
            maps.push_back(line.substr(at));
    ASSERT_EQ(maps.size(), 2u) << o;
    EXPECT_EQ(maps[1], maps[0]);
    EXPECT_NE(maps[0].find("{\"uid\":4,\"type\":101,\"level\":1"), std::string::npos);
    EXPECT_NE(o.find("\"story\":{\"graph\":\"Graph/City/CityGuide\",\"running\":[\"Welcome\"]}"),
              std::string::npos);
    EXPECT_NE(o.find("节点播放完毕:Fight"), std::string::npos);
    EXPECT_NE(o.find("节点播放完毕:City lesson done"), std::string::npos);
    const size_t back = o.find("节点播放完毕:Back to the map");
    ASSERT_NE(back, std::string::npos) << o;
    // The map's music is back with its scene.
    EXPECT_NE(o.find("\"music\":\"Sound/Music/Bgm_HexGame\",\"loop\":true", back),
              std::string::npos)
        << o;
    EXPECT_NE(o.find("\"story\":{\"graph\":\"Graph/StoryGraph\",\"running\":[\"HexGame\"]}", back),
              std::string::npos)
        << o;
    const auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = o.find(text); at != std::string::npos; at = o.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\"event\":\"LOADING_END\""), 1u);
    EXPECT_EQ(count("执行:10005"), 1u);  // the first start event
    EXPECT_EQ(count("已注册方法"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, DefaultLevel,
                         testing::Values(Way{"TakingTheOffer", ""},
                                         Way{"RefusingItOnce", kRefuseOnce},
                                         Way{"AfterTheStory", "", true}),
                         [](const testing::TestParamInfo<Way>& way) { return way.param.name; });

}  // namespace
