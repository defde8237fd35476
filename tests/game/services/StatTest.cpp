/*
 * Follows a tracked event from Stat through LogManager to the text of the record, with preferences
 * kept in a temporary data folder. The order of setup matters: first the folder, then the record
 * sources, then InitUID, which loads or creates the user id that the records carry. Events sent
 * before InitUID still go out, with an empty id. A last test covers the single initialisation of
 * the analytics SDK.
 */
#include "game/services/Stat.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/services/FaceBookPlatform.h"
#include "game/services/LogManager.h"
#include "tests/support/TempDir.h"

namespace {

using TovoGame::LogManager;
using TovoGame::LogRecordSources;
using TovoGame::Stat;
using TovoGame::StatEvent;

// Starts from the default sources so that the real user id still reaches the records, and fixes
// only the values that depend on the time or the machine.
void UseFixedSources() {
    LogRecordSources s = LogRecordSources::Default();
    s.unixTime = [] { return std::int64_t{1700000000}; };
    s.did = s.os = s.device = [] { return std::string("-"); };
    LogManager::SetRecordSources(s);
}

const std::string& LastRecord() {
    return LogManager::Instance()->RecordWriter().LastRecord();
}

// Cuts off the common members, such as the user id and the running count, which differ between
// events. A record without log_type makes substr throw, which fails the test.
std::string Tail(const std::string& record) {
    return record.substr(record.find("\"log_type\""));
}

TEST(Stat, FreshInstallationThenNextLaunch) {
    testing_support::TempDataDir data;
    UseFixedSources();
    Stat::InitUID();
    ASSERT_TRUE(Stat::GetUID().has_value());
    const std::string uid = *Stat::GetUID();
    // The form of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9,
    // a or b.
    EXPECT_TRUE(std::regex_match(
        uid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uid;
    EXPECT_EQ(engine::Prefs::GetString("ZellikUID"), uid);
    // Another installation gets another id, whatever the game's random seed.
    testing_support::TempDir other;
    // The new folder has no stored id, so InitUID must create one. After the switch back it must
    // find the first id again, which shows that the id belongs to the folder and not to the
    // process.
    engine::Paths::SetPersistentDataPath(other.path());
    Stat::InitUID();
    EXPECT_NE(*Stat::GetUID(), uid);
    engine::Paths::SetPersistentDataPath(data.path());
    Stat::InitUID();
    EXPECT_EQ(*Stat::GetUID(), uid);

    Stat::TrackFacebookEvent(StatEvent::CreateUId, std::nullopt);
    EXPECT_EQ(LogManager::Counters().queued, 1u);
    // The stored mark that CreateUId has been sent. The second call below finds it and adds
    // nothing, so queued stays at 1.
    EXPECT_EQ(engine::Prefs::GetInt("statIndex_0"), 1);
    EXPECT_NE(LastRecord().find("\"uid\":\"" + uid + "\""), std::string::npos);
    EXPECT_EQ(Tail(LastRecord()),
              R"("log_type":"zellikcreateuid","operate":"{\"ctime\":1700000000,)"
              R"(\"user_type\":0,\"device_level\":0}"})");
    Stat::TrackFacebookEvent(StatEvent::CreateUId, std::nullopt);
    EXPECT_EQ(LogManager::Counters().queued, 1u);

    // The next launch: a fresh process over the same stored preferences.
    engine::EngineContext::Reset();
    // Both resets are needed to imitate a new process: one clears the engine's state, the other
    // what Prefs holds in memory. The stored values remain, and the record sources have to be set
    // again.
    engine::Prefs::Reset();
    UseFixedSources();
    Stat::InitUID();
    EXPECT_EQ(*Stat::GetUID(), uid);
    Stat::TrackFacebookEvent(StatEvent::CreateUId, std::nullopt);
    Stat::TrackFacebookEvent(StatEvent::LOADING_END, std::nullopt);
    // Only LOADING_END was queued: the mark for CreateUId outlived the restart.
    EXPECT_EQ(LogManager::Counters().queued, 1u);
    EXPECT_EQ(Tail(LastRecord()), R"("log_type":"zellikevent","operate":"1-LOADING_END"})");
}

TEST(Stat, EventTextsAndParameters) {
    testing_support::TempDataDir data;
    UseFixedSources();
    struct Case {
        StatEvent event;
        std::optional<std::string_view> param;
        std::string want;
    };
    // The number before the name is the event's own and returns in its preference key:
    // GREENING_X_Y gives "15-GREENING_X_Y" here and "statIndex_15" below.
    const Case cases[] = {
        {StatEvent::LOADING_END, std::nullopt, R"("operate":"1-LOADING_END"})"},
        {StatEvent::CLOUD_CLEAR_X_Y, R"({"pos":[3, -2]})",
         R"("operate":"14-CLOUD_CLEAR_X_Y","pos":[3, -2]})"},
        {StatEvent::BUILD_CAMP_FINISH_1, R"({"type":5, "pos":[3, -2]})",
         R"("operate":"12-BUILD_CAMP_FINISH_1","type":5, "pos":[3, -2]})"},
        {StatEvent::GREENING_X_Y, R"({"pos":[-1, 4]})",
         R"("operate":"15-GREENING_X_Y","pos":[-1, 4]})"},
    };
    std::vector<std::string> heard;
    // Listeners get the bare event name without its number, and the parameter as it was passed,
    // braces included.
    Stat::AddListener([&](std::string_view name, std::optional<std::string_view> param) {
        heard.push_back(std::string(name) + " " + std::string(param.value_or("null")));
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        Stat::TrackFacebookEvent(c.event, c.param);
        EXPECT_EQ(Tail(LastRecord()), "\"log_type\":\"zellikevent\"," + c.want);
    }
    // Sent before InitUID: an empty user id.
    EXPECT_NE(LastRecord().find(R"("uid":"",)"), std::string::npos);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"LOADING_END null", R"(CLOUD_CLEAR_X_Y {"pos":[3, -2]})",
                                        R"(BUILD_CAMP_FINISH_1 {"type":5, "pos":[3, -2]})",
                                        R"(GREENING_X_Y {"pos":[-1, 4]})"}));
    EXPECT_EQ(Stat::GetKey(StatEvent::CreateUId), "statIndex_0");
    EXPECT_EQ(Stat::GetKey(StatEvent::GREENING_X_Y), "statIndex_15");
}

TEST(FaceBookPlatform, InitialisesTheSdkOnce) {
    // Sets the count back first, so that initialisations from other tests do not enter into it.
    engine::AnalyticsSdk::Reset();
    auto& platform = game::FaceBookPlatform::GetInstance();
    EXPECT_FALSE(platform.Inited);
    platform.Init();
    platform.Init();
    EXPECT_TRUE(platform.Inited);
    // The second Init must stop at the Inited flag and not reach the SDK.
    EXPECT_EQ(engine::AnalyticsSdk::InitCount(), 1);
    engine::AnalyticsSdk::Reset();
}

}  // namespace
