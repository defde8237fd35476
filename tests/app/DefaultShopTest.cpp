// The default package's shop: its button (shown once the guide has taught placing) opens it,
// a card closes it and starts the placement preview of its building, the close button or a
// tap beside the window only closes it; a card the player cannot afford is grey and opens
// the not-enough tip instead, and a card of a type owned up to its cap is grey with the
// reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTextBox = "UIRoot/PanelRoot/GuideTalk(Clone)/Controller/TextBox";
constexpr const char* kShop = "UIRoot/PanelRoot/Panel_Shop(Clone)/Window/";

std::string RunDefault(const std::string& script,
                       const fs::path& package = fs::path(GREENHEX_SOURCE_DIR) / "content") {
    testing_support::TempDir dir;
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    std::ostringstream out, err;
    const int status = app::Main({"run", "--script", file.string(), "--package", package.string(),
                                  "--scene", "Scenes/HexGame"},
                                 out, err);
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
}

std::string OpenShop() {
    const std::string click = std::string("click ") + kTextBox + "\n";
    return "dt 0.1\nwait 1.6\n" + click + "wait 1.6\n" + click + "wait 1\n" + click +
           "wait 1.5\nevent 0 0 90012\nframes 1\nclick "
           "UIRoot/PanelRoot/ShopButton(Clone)/Shop\nframes 1\n"
           "dump panels\n";
}

TEST(DefaultShop, ACardStartsItsBuildingsPreviewAndCloseOnlyCloses) {
    struct Case {
        std::string button;
        std::string preview;  // what the dump after the tap shows
    };
    const Case cases[] = {
        {"Item_101", "\"preview\":{\"type\":101,\"level\":1,"},
        {"Item_109", "\"preview\":{\"type\":109,\"level\":1,"},
        {"Close", "\"preview\":null"},
        {"", "\"preview\":null"},  // a tap on the dim cover in a corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string tap = c.button.empty()
                                    ? std::string("tap 10 10\n")
                                    : std::string("click ") + kShop + c.button + "\nframes 1\n";
        const std::string out = RunDefault(OpenShop() + tap + "dump preview panels\n");
        const size_t opened = out.find(
            "\"panels\":[\"UIPrefab/PanelMain\",\"UIPrefab/Guide/Hand_Cloud\",\"UIPrefab/Panel/"
            "ShopButton\",\"UIPrefab/Panel/"
            "Panel_Shop\"]");
        ASSERT_NE(opened, std::string::npos) << out;
        const std::string after = out.substr(out.find("\"preview\"", opened));
        EXPECT_EQ(after.rfind(c.preview, 0), 0u) << after;
        EXPECT_EQ(after.find("Panel_Shop"), std::string::npos) << "the shop stays open: " << after;
    }
}

// With 60 gold the purification tower (60, 80 to own) is out of reach: its tap leaves the shop open
// and shows the tip, whose button only closes it; the farm (50) still starts its preview.
TEST(DefaultShop, ACardThePlayerCannotAffordOpensTheTipInstead) {
    testing_support::TempDir dir;
    const fs::path package = dir / "content";
    fs::copy(fs::path(GREENHEX_SOURCE_DIR) / "content", package, fs::copy_options::recursive);
    const fs::path res = package / "CsvConfig/BuildConfig/游戏资源表_GameResCfg.csv";
    std::stringstream table;
    table << std::ifstream(res).rdbuf();
    std::string rows = table.str();
    const size_t gold = rows.find("1,金币,300");
    ASSERT_NE(gold, std::string::npos);
    rows.replace(gold, std::string("1,金币,300").size(), "1,金币,60");
    std::ofstream(res) << rows;

    const std::string tip = "UIRoot/PanelRoot/Panel_NoResTip(Clone)/BtnRoot/Confirm";
    const std::string out = RunDefault(
        OpenShop() + "click " + kShop + "Item_109\nframes 1\ndump preview panels ui\n" + "click " +
            tip + "\nframes 1\ndump ui\nclick " + kShop + "Item_101\nframes 1\n" + "dump preview\n",
        package);
    EXPECT_NE(out.find("\"preview\":null,\"panels\":[\"UIPrefab/PanelMain\",\"UIPrefab/Guide/"
                       "Hand_Cloud\",\"UIPrefab/Panel/ShopButton\",\"UIPrefab/Panel/"
                       "Panel_Shop\"],\"ui\":[\"Btn_fix_common("
                       "Clone)\",\"PanelMain(Clone)\",\"Hand_Cloud(Clone)\",\"GoalLine\","
                       "\"ShopButton(Clone)\","
                       "\"Panel_Shop(Clone)\",\"Panel_NoResTip(Clone)\"]"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"ui\":[\"Btn_fix_common(Clone)\",\"PanelMain(Clone)\",\"Hand_Cloud(Clone)"
                       "\",\"GoalLine\","
                       "\"ShopButton(Clone)\",\"Panel_Shop(Clone)\"]}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"preview\":{\"type\":101,\"level\":1,"), std::string::npos) << out;
}

}  // namespace
