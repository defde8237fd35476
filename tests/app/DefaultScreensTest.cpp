// The default package's first level as a player sees it, rendered offscreen and compared
// with committed pictures. Run with GREENHEX_UPDATE_REFERENCES=1 to take new ones (look at
// them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReferences = fs::path(GREENHEX_SOURCE_DIR) / "tests/fixtures/default_screens";
constexpr const char* kTextBox = "UIRoot/PanelRoot/GuideTalk(Clone)/Controller/TextBox";

// One run takes all six pictures: starting the level is most of the cost.
TEST(DefaultScreens, FirstLevelDragPanelAndDialogueMatchTheReferences) {
    testing_support::TempDir dir;
    const auto shot = [&](const char* name) { return (dir / name).string() + ".png"; };
    const std::string click = std::string("click ") + kTextBox + "\n";
    const std::string script =
        "dt 0.1\n"
        "wait 1.6\n"  // the guide's first line fully shown
        "dump talk\n"
        "screenshot " +
        shot("talk") + "\n" + click +
        "wait 1.6\n"  // the player's line, its name tag over the player
        "dump talk\n"
        "screenshot " +
        shot("player") + "\n" + click + "wait 1\n" + click + "wait 1\n" +
        "dump talk panels\n"
        "screenshot " +
        shot("start") +
        "\n"
        // To the farmland, then the store (seven cells) dragged one cell: masks on every
        // cell, red where a farm stands.
        "event 3 -4 10008\nwait 1\n"
        "press-cell 4 -3\ndrag-cell 4 -4\ndrag-cell 3 -4\nframes 2\n"
        "dump masks\n"
        "screenshot " +
        shot("drag") +
        "\n"
        "release-cell 3 -4\nframes 2\n"
        "event 3 -4 30001\nwait 0.5\n"  // on a cell in view
        "dump ui\n"
        "screenshot " +
        shot("panel") +
        "\n"
        // The shop over the map: its cards' names and prices centred; the store, owned up to
        // its cap, greyed with the reason.
        "click UIRoot/PanelRoot/Panel_BuildFarm(Clone)/BtnRoot/Refuse\nframes 2\n"
        "event 0 0 90012\nframes 1\n"
        "click UIRoot/PanelRoot/ShopButton(Clone)/Shop\nframes 2\n"
        "dump ui\n"
        "screenshot " +
        shot("shop") + "\n";
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    std::ostringstream out, err;
    const int status = app::Main({"run", "--script", file.string(), "--package",
                                  (fs::path(GREENHEX_SOURCE_DIR) / "content").string(), "--render",
                                  "--screen", "480", "270", "--scene", "Scenes/HexGame"},
                                 out, err);
    if (status != 0 && err.str().find("--render:") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << err.str();
    ASSERT_EQ(status, 0) << err.str();

    // The pictures show what the state says.
    const std::string o = out.str();
    EXPECT_NE(o.find("\"text\":\"欢迎来到绿色的六角之地！\",\"complete\":true"), std::string::npos);
    EXPECT_NE(o.find("\"text\":\"这里到处都是云和污泥……\",\"complete\":true"), std::string::npos);
    EXPECT_NE(
        o.find("\"panels\":[\"UIPrefab/PanelMain\",\"UIPrefab/Guide/Hand_Cloud\"],\"talk\":null"),
        std::string::npos);
    EXPECT_NE(o.find("{\"pos\":[3,-4],\"status\":\"green\"}"), std::string::npos);
    EXPECT_NE(o.find("{\"pos\":[4,-5],\"status\":\"red\"}"), std::string::npos);
    EXPECT_NE(o.find("\"Panel_BuildFarm(Clone)\"]"), std::string::npos);
    EXPECT_NE(o.find("\"ShopButton(Clone)\",\"Panel_Shop(Clone)\"]"), std::string::npos);

    for (const char* name : {"talk", "player", "start", "drag", "panel", "shop"}) {
        SCOPED_TRACE(name);
        const fs::path reference = kReferences / (std::string(name) + ".png");
        if (std::getenv("GREENHEX_UPDATE_REFERENCES")) {
            fs::create_directories(kReferences);
            fs::copy_file(shot(name), reference, fs::copy_options::overwrite_existing);
        }
        testing_support::Image got, want;
        ASSERT_TRUE(testing_support::ReadPng(shot(name), got));
        ASSERT_TRUE(testing_support::ReadPng(reference, want)) << reference;
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        EXPECT_LT(testing_support::DifferingShare(got, want, 24), 0.005);
    }
}

}  // namespace
