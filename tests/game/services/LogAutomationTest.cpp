#include "game/services/LogAutomation.h"

#include <gtest/gtest.h>

#include "engine/json/Printer.h"

#include <string>
#include <vector>

#include "game/hexmap/HexMapStat.h"
#include "game/services/LogManager.h"
#include "game/services/Stat.h"
#include "tests/support/TempDir.h"

namespace {

using TovoGame::LogAutomation;
using TovoGame::LogManager;

TEST(LogAutomation, StatLinesFromTheHexMapHooks) {
    testing_support::TempDataDir data;
    game::HexMapStat::BindStat();
    std::vector<std::string> lines;
    LogAutomation::StartStatLines([&](const std::string& line) { lines.push_back(line); });
    game::HexMapStat::Init();
    ASSERT_TRUE(TovoGame::Stat::GetUID().has_value());
    game::HexMapStat::TrackFacebookEvent(TovoGame::StatEvent::CreateUId);
    game::HexMapStat::TrackFacebookEvent(TovoGame::StatEvent::CreateUId);  // once per installation
    game::HexMapStat::TrackFacebookEvent(TovoGame::StatEvent::CLOUD_CLEAR_X_Y, "{\"pos\":[1, 2]}");
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  R"({"stat":{"frame":0,"event":"CreateUId","param":null}})",
                  R"({"stat":{"frame":0,"event":"CLOUD_CLEAR_X_Y","param":"{\"pos\":[1, 2]}"}})",
              }));
    EXPECT_EQ(engine::json::Printer().String(LogAutomation::UploadsSection()),
              R"({"queued":2,"inFlight":0,"sent":0,"failed":0})");
    LogAutomation::StopStatLines();
    game::HexMapStat::TrackFacebookEvent(TovoGame::StatEvent::LOADING_END);
    EXPECT_EQ(lines.size(), 2u);
}

TEST(LogAutomation, OverridesReplaceOnlyWhatIsGiven) {
    TovoGame::LogUploadSettings settings;
    settings.endpoint = "https://logs.example/collect";
    settings.caFile = "package-ca.pem";
    LogManager::SetUploadSettings(settings);
    EXPECT_TRUE(LogAutomation::ApplyOverrides("", ""));
    EXPECT_EQ(LogManager::UploadSettings().endpoint, "https://logs.example/collect");
    EXPECT_TRUE(LogAutomation::ApplyOverrides("https://127.0.0.1:8443/c", ""));
    EXPECT_EQ(LogManager::UploadSettings().endpoint, "https://127.0.0.1:8443/c");
    // Overriding the endpoint leaves the CA file from the package settings in place.
    EXPECT_EQ(LogManager::UploadSettings().caFile, "package-ca.pem");
    EXPECT_TRUE(LogAutomation::ApplyOverrides("", "/tmp/ca.pem"));
    EXPECT_EQ(LogManager::UploadSettings().caFile, "/tmp/ca.pem");
    // Quotes, backslashes and line breaks are escaped, so one event stays on one line.
    EXPECT_EQ(LogAutomation::StatLine(7, "A\"B", "x\\y\n"),
              R"({"stat":{"frame":7,"event":"A\"B","param":"x\\y\n"}})");
}

}  // namespace
