#include "game/services/LogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "engine/net/WebRequests.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "game/services/ExternalLib.h"
#include "game/services/Stat.h"
#include "tests/support/HttpsCollector.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::HttpsCollector;
using TovoGame::CB_LOG_TYPE;
using TovoGame::LogManager;
using TovoGame::LogRecordSources;
using TovoGame::LogUploadSettings;
using TovoGame::Stat;
using TovoGame::StatEvent;

// Fixed common fields; the real cipher library.
LogRecordSources TestSources() {
    // Starting from the defaults keeps the sources not replaced below, among them the cipher that
    // Decrypt has to undo.
    LogRecordSources s = LogRecordSources::Default();
    s.unixTime = [] { return std::int64_t{1700000000}; };
    s.did = [] { return std::string("ad"); };
    s.os = [] { return std::string("os"); };
    s.device = [] { return std::string("pc"); };
    return s;
}

std::string Decrypt(const std::string& body) {
    std::string plain;
    game::ExternalLib::DecryptUrl(body, plain);
    return plain;
}

class LogManagerTest : public testing::Test {
protected:
    void SetUp() override {
        LogManager::SetRecordSources(TestSources());
        m_hook = engine::FrameLoop::AddHook(engine::FrameLoop::Stage::PreUpdate,
                                            engine::WebRequests::StepAll);
    }

    static void Frame() { engine::FrameLoop::RunFrame(1.0f / 60); }
    // `count` frames, each giving the requests in flight a moment to answer.
    static void FramesWithRequests(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Frame();
            engine::WebRequests::Wait(2);
        }
    }
    // Uploads to a test collector at `endpoint` trusting `caFile`, retried quickly.
    static LogUploadSettings QuickRetries(const std::string& endpoint, const std::string& caFile,
                                          double retryMax = 0.1) {
        LogUploadSettings settings;
        settings.endpoint = endpoint;
        settings.caFile = caFile;
        settings.retryInitial = 0.05;
        settings.retryMax = retryMax;
        return settings;
    }

    // Runs frames until `done` holds, for at most `seconds` of real time.
    template <class F>
    static bool RunUntil(F done, double seconds = 15) {
        // Frames carry a made-up 1/60 s, but the network needs real time, so the limit uses the
        // steady clock.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            // Checked only while the condition is still false, so a condition that holds late is
            // not reported as a timeout.
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            engine::WebRequests::Wait(2);
        }
        return true;
    }

    // Members are built before SetUp runs, so the temporary data folder is in place before the
    // first record.
    testing_support::TempDataDir m_data;
    int m_hook = 0;
};

TEST_F(LogManagerTest, FirstUseMakesTheObjectAndItsTwoRoutines) {
    // Nothing makes the manager ahead of time; the CBLog call below is what creates the object.
    EXPECT_EQ(engine::SceneManager::Find("LogManager"), nullptr);
    LogManager::CBLog(CB_LOG_TYPE::OTHER, "x", std::nullopt, true, false);
    engine::SceneObject* object = engine::SceneManager::Find("LogManager");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<LogManager>(), LogManager::Instance());
    EXPECT_EQ(engine::RoutineScheduler::Count(), 2u);
    EXPECT_EQ(LogManager::Counters().queued, 1u);  // no endpoint: queued, not posted
    Frame();
    EXPECT_EQ(LogManager::Counters().queued, 1u);
}

TEST_F(LogManagerTest, NewComponentCountsAgainQueueCarriesOver) {
    LogManager::CBLog(CB_LOG_TYPE::OTHER, "a", std::nullopt, true, false);
    LogManager::CBLog(CB_LOG_TYPE::OTHER, "b", std::nullopt, true, false);
    EXPECT_EQ(LogManager::Instance()->RecordWriter().CbCount(), 2);
    // The scene goes away with its objects; the next record makes a fresh component.
    engine::SceneManager::NewScene("Other");
    Frame();
    LogManager::CBLog(CB_LOG_TYPE::IAP, "gem|7", std::nullopt, true, false);
    // The count is back at "001" after two earlier records. For the IAP type the text is split at
    // the bar, so "gem|7" gives operate gem and project_id 7.
    EXPECT_NE(LogManager::Instance()->RecordWriter().LastRecord().find(
                  R"("cb_count":"001","log_type":"iap","operate":"gem","project_id":"7"})"),
              std::string::npos);
    // Two records from the first component plus this one: the queue did not go away with the
    // scene.
    EXPECT_EQ(LogManager::Counters().queued, 3u);
    // Not immediate: built and dropped.
    LogManager::CBLog("other", "c", std::nullopt, false, false);
    EXPECT_EQ(LogManager::Counters().queued, 3u);
}

TEST_F(LogManagerTest, NothingAfterQuittingBegan) {
    LogManager::CBLog(CB_LOG_TYPE::OTHER, "a", std::nullopt, true, false);
    // Quit has to come before the scene change. Otherwise the next record would make a fresh
    // manager, as in the test above.
    engine::Application::Quit();
    engine::SceneManager::NewScene("Other");
    Frame();
    EXPECT_EQ(LogManager::Instance(), nullptr);
    LogManager::CBLog(CB_LOG_TYPE::OTHER, "b", std::nullopt, true, false);
    EXPECT_EQ(engine::SceneManager::Find("LogManager"), nullptr);
    // Only the record from before Quit is counted; the later one is dropped without an error.
    EXPECT_EQ(LogManager::Counters().queued, 1u);
}

TEST_F(LogManagerTest, InitKeepsTheHostName) {
    LogUploadSettings settings;
    settings.endpoint = "https://localhost:9/collect";
    LogManager::SetUploadSettings(settings);
    testing_support::LogCapture cap;
    LogManager::Init();
    LogManager::CBLog(CB_LOG_TYPE::OTHER, "a", std::nullopt, true, false);
    // Gives work started by Init at least 0.2 s of real time, so that a late error or a late
    // change of the endpoint would show in the checks below.
    for (int i = 0; i < 100; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(LogManager::UploadSettings().endpoint, "https://localhost:9/collect");
    EXPECT_TRUE(cap.Errors().empty());

    // Has credentials, a path and a query but no host, which is what makes the parse fail.
    settings.endpoint = "https://user:secret@/path?token=abc";
    LogManager::SetUploadSettings(settings);
    LogManager::Init();
    ASSERT_EQ(cap.Errors().size(), 1u);
    // The log never shows the credentials of an endpoint.
    EXPECT_EQ(cap.Errors()[0], "[LogManager]can not parse host : https:///path");
}

// Reads every envelope of every accepted batch and returns the records.
std::vector<nlohmann::json> Records(const HttpsCollector& collector) {
    std::vector<nlohmann::json> out;
    for (const std::string& body : collector.Bodies()) {
        const auto batch = nlohmann::json::parse(body);  // throws on a broken batch
        EXPECT_TRUE(batch.is_array());
        EXPECT_LE(batch.size(), 50u);
        for (const auto& envelope : batch) {
            EXPECT_EQ(envelope.size(), 3u);
            EXPECT_EQ(envelope.at("headers"), "{}");
            EXPECT_TRUE(envelope.at("id").is_string());
            out.push_back(nlohmann::json::parse(Decrypt(envelope.at("body").get<std::string>())));
        }
    }
    return out;
}

TEST_F(LogManagerTest, EveryRecordArrivesThoughTheCollectorFailsAThird) {
    HttpsCollector collector({.failEvery = 3, .failLimit = 4});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    LogUploadSettings settings = QuickRetries(collector.Url(), collector.CaFile(), 0.4);
    LogManager::SetUploadSettings(settings);
    Stat::InitUID();

    constexpr int kEvents = 230;
    for (int i = 0; i < kEvents; ++i) {
        Stat::TrackFacebookEvent(StatEvent::CLOUD_CLEAR_X_Y,
                                 "{\"pos\":[" + std::to_string(i) + ", -2]}");
        if (i % 20 == 0) Frame();
    }
    ASSERT_TRUE(RunUntil([] {
        const auto c = LogManager::Counters();
        return c.queued == 0 && c.inFlight == 0;
    })) << "queued "
        << LogManager::Counters().queued;
    EXPECT_EQ(LogManager::Counters().sent, static_cast<std::uint64_t>(kEvents));
    EXPECT_GE(LogManager::Counters().failed, 1u);
    EXPECT_EQ(collector.FailedCount(), static_cast<int>(LogManager::Counters().failed));

    std::set<int> positions;
    std::set<std::string> counts;
    for (const auto& record : Records(collector)) {
        EXPECT_EQ(record.at("uid"), *Stat::GetUID());
        EXPECT_EQ(record.at("operate"), "14-CLOUD_CLEAR_X_Y");
        EXPECT_EQ(record.at("log_type"), "zellikevent");
        EXPECT_EQ(record.at("pos")[1], -2);
        positions.insert(record.at("pos")[0].get<int>());
        counts.insert(record.at("cb_count").get<std::string>());
    }
    EXPECT_EQ(positions.size(), static_cast<std::size_t>(kEvents));
    EXPECT_EQ(*positions.begin(), 0);
    EXPECT_EQ(*positions.rbegin(), kEvents - 1);
    EXPECT_EQ(counts.size(), static_cast<std::size_t>(kEvents));
    EXPECT_EQ(*counts.begin(), "001");
}

// Short runs against a collector that fails 30 % of requests: each run adds records, runs a
// few frames and ends as the process ends, with records still queued or in flight. Every
// record arrives, none twice.
TEST_F(LogManagerTest, NoRecordLostOverShortRunsWithFailingCollector) {
    HttpsCollector collector({.failPercent = 30});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    constexpr int kRecords = 1000, kPerRun = 100, kMaxRuns = 60;
    auto received = [&] {
        std::vector<int> out;
        for (const std::string& body : collector.Bodies())
            for (const auto& envelope : nlohmann::json::parse(body))
                out.push_back(nlohmann::json::parse(Decrypt(envelope.at("body").get<std::string>()))
                                  .at("pos")[0]
                                  .get<int>());
        return out;
    };
    int made = 0, runs = 0;
    for (; runs < kMaxRuns && static_cast<int>(received().size()) < kRecords; ++runs) {
        LogManager::SetRecordSources(TestSources());
        LogUploadSettings settings = QuickRetries(collector.Url(), collector.CaFile());
        settings.uploadInterval = 0.01;
        settings.uploadIdleInterval = 0.01;
        LogManager::SetUploadSettings(settings);
        const int hook = engine::FrameLoop::AddHook(engine::FrameLoop::Stage::PreUpdate,
                                                    engine::WebRequests::StepAll);
        // The start: the game's first record makes the manager, whose folder uploader sends
        // what earlier runs left.
        LogManager::Instance();
        for (int i = 0; i < kPerRun && made < kRecords; ++i, ++made)
            Stat::TrackFacebookEvent(StatEvent::CLOUD_CLEAR_X_Y,
                                     "{\"pos\":[" + std::to_string(made) + ", 0]}");
        FramesWithRequests(6);
        LogManager::SaveUnsent();
        engine::FrameLoop::RemoveHook(hook);
        engine::EngineContext::Reset();
    }
    std::vector<int> got = received();
    std::sort(got.begin(), got.end());
    std::vector<int> want(kRecords);
    std::iota(want.begin(), want.end(), 0);
    const std::set<int> distinct(got.begin(), got.end());
    EXPECT_EQ(got.size(), static_cast<std::size_t>(kRecords)) << "after " << runs << " runs";
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kRecords));
    EXPECT_EQ(got, want);

    EXPECT_GT(collector.FailedCount(), 0);
    RecordProperty("runs", runs);
}

// The process ends with no end of its own (a kill): the queue is not saved, but every
// record queued is in the queue file, and the next start sends them, each once: the first
// run's records, which the collector took, are not sent again.
TEST_F(LogManagerTest, QueuedRecordsOutliveAnEndWithoutSaving) {
    HttpsCollector down({.failEvery = 1});
    HttpsCollector up;
    ASSERT_NE(down.Url(), "") << down.StartError();
    ASSERT_NE(up.Url(), "") << up.StartError();
    auto start = [](const HttpsCollector& collector) {
        LogManager::SetRecordSources(TestSources());
        LogUploadSettings settings = QuickRetries(collector.Url(), collector.CaFile());
        LogManager::SetUploadSettings(settings);
    };
    constexpr int kRuns = 3, kPerRun = 70;
    for (int run = 0; run < kRuns; ++run) {
        start(run == 0 ? up : down);
        for (int i = 0; i < kPerRun; ++i) {
            Stat::TrackFacebookEvent(StatEvent::CLOUD_CLEAR_X_Y,
                                     "{\"pos\":[" + std::to_string(run * kPerRun + i) + ", 0]}");
            if (i % 25 == 0) Frame();
        }
        if (run == 0)
            ASSERT_TRUE(RunUntil([] { return LogManager::Counters().sent == kPerRun; }));
        else
            ASSERT_TRUE(RunUntil([] { return LogManager::Counters().failed >= 2; }));
        engine::EngineContext::Reset();  // no SaveUnsent: what a kill leaves
        m_hook = engine::FrameLoop::AddHook(engine::FrameLoop::Stage::PreUpdate,
                                            engine::WebRequests::StepAll);
    }
    start(up);
    LogManager::Instance();
    ASSERT_TRUE(RunUntil([] {
        const auto c = LogManager::Counters();
        return c.queued == 0 && c.inFlight == 0;
    }));
    std::vector<int> got;
    for (const auto& record : Records(up))
        got.push_back(record.at("pos")[0].get<int>());
    std::sort(got.begin(), got.end());
    std::vector<int> want(kRuns * kPerRun);
    std::iota(want.begin(), want.end(), 0);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(down.Bodies().empty());
}

TEST_F(LogManagerTest, RecordsGoOnlyToHttpsAndCountOnlyWhatTheServerTook) {
    const std::string endpoints[] = {"file:///etc/hostname", "http://127.0.0.1:9/collect",
                                     "ftp://127.0.0.1/x"};
    for (const std::string& endpoint : endpoints) {
        LogUploadSettings settings;
        settings.endpoint = endpoint;
        LogManager::SetUploadSettings(settings);
        for (int i = 0; i < 3; ++i)
            Stat::TrackFacebookEvent(StatEvent::LOADING_END, std::nullopt);
        FramesWithRequests(5);
        EXPECT_EQ(engine::WebRequests::InFlight(), 0u) << endpoint;
        EXPECT_EQ(LogManager::Counters().sent, 0u) << endpoint;
        EXPECT_EQ(LogManager::Counters().inFlight, 0) << endpoint;
        engine::EngineContext::Reset();
    }
}

TEST_F(LogManagerTest, UntrustedCertificateSendsNothing) {
    HttpsCollector collector;
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    LogUploadSettings settings = QuickRetries(collector.Url(), collector.MakeUntrustedCaFile());
    LogManager::SetUploadSettings(settings);
    testing_support::LogCapture cap;
    for (int i = 0; i < 60; ++i)
        Stat::TrackFacebookEvent(StatEvent::LOADING_END, std::nullopt);
    ASSERT_TRUE(RunUntil(
        [] { return LogManager::Counters().failed >= 3 && LogManager::Counters().inFlight == 0; }));
    EXPECT_EQ(LogManager::Counters().sent, 0u);
    EXPECT_EQ(LogManager::Counters().queued, 60u);
    EXPECT_TRUE(collector.Bodies().empty());
    EXPECT_EQ(collector.FailedCount(), 0);
    ASSERT_FALSE(cap.Warnings().empty());
    EXPECT_NE(cap.Warnings()[0].find("certificate"), std::string::npos) << cap.Warnings()[0];
}

}  // namespace
