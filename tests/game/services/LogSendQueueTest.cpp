/*
 * Drives LogSendQueue against a test HTTPS collector. Enqueue only stores an envelope; Pump takes
 * in the results of finished transfers and then posts at most one batch. Transfers advance only
 * while WebRequests waits, so the tests repeat the order Pump, SettleTransfers, Pump, and a result
 * shows in the counters only after the second Pump. Back-off is tested with a clock passed in as a
 * function, so no test sleeps through a pause. In the counters, sent counts envelopes while failed
 * counts batches.
 */
#include "game/services/LogSendQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/WebRequests.h"
#include "tests/support/HttpsCollector.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::HttpsCollector;
using TovoGame::LogSendQueue;
using TovoGame::LogUploadSettings;

// The number in the body lets Numbers tell which envelopes a batch holds and in what order.
std::string Envelope(int i) {
    return R"({"headers":"{}","body":"r)" + std::to_string(i) + "\"}";
}

// Lets every transfer in flight finish (at most ten seconds).
void SettleTransfers() {
    // The deadline keeps a stuck transfer from blocking the test run. When it passes, the function
    // simply returns, and the checks after the call have to notice.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::WebRequests::InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
        engine::WebRequests::Wait(20);
}

// The "r<i>" bodies of a batch text, which must be a JSON array of envelopes.
std::vector<int> Numbers(const std::string& batch) {
    std::vector<int> out;
    const auto array = nlohmann::json::parse(batch);
    EXPECT_TRUE(array.is_array());
    for (const auto& envelope : array) {
        EXPECT_EQ(envelope.at("headers"), "{}");
        // Drops the leading 'r', so "r42" gives 42. A missing member makes at() throw, which fails
        // the test.
        out.push_back(std::stoi(envelope.at("body").get<std::string>().substr(1)));
    }
    return out;
}

// The end is left out: Range(100, 120) holds the 20 numbers 100 to 119.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i)
        out.push_back(i);
    return out;
}

// The certificate check needs the collector's own CA file; with another one the post fails, as
// UntrustedCertificateSendsNothing shows.
LogUploadSettings To(const HttpsCollector& collector) {
    LogUploadSettings s;
    s.endpoint = collector.Url();
    s.caFile = collector.CaFile();
    return s;
}

TEST(LogSendQueue, BatchesOfFiftyAtMostTwoInFlight) {
    HttpsCollector collector;
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    LogSendQueue queue(To(collector));
    // 120 envelopes make batches of 50, 50 and 20, so a third batch has to wait for a free place.
    for (int i = 0; i < 120; ++i)
        queue.Enqueue(Envelope(i));

    queue.Pump();  // end of the first frame
    EXPECT_EQ(Numbers(queue.LastBatch()), Range(0, 50));
    queue.Pump();  // the next frame
    EXPECT_EQ(Numbers(queue.LastBatch()), Range(50, 100));
    EXPECT_EQ(queue.GetCounters().inFlight, 2);
    EXPECT_EQ(queue.GetCounters().queued, 20u);
    queue.Pump();  // neither batch is done: transfers only advance in the web step
    EXPECT_EQ(queue.GetCounters().queued, 20u);

    SettleTransfers();
    // This one call takes in both finished batches and posts the last 20 envelopes. Their own
    // result needs another settle and Pump.
    queue.Pump();
    EXPECT_EQ(Numbers(queue.LastBatch()), Range(100, 120));
    SettleTransfers();
    queue.Pump();
    const auto counters = queue.GetCounters();
    EXPECT_EQ(counters.queued, 0u);
    EXPECT_EQ(counters.inFlight, 0);
    EXPECT_EQ(counters.sent, 120u);
    EXPECT_EQ(counters.failed, 0u);

    const auto bodies = collector.Bodies();
    ASSERT_EQ(bodies.size(), 3u);
    std::vector<int> all;
    for (const auto& body : bodies)
        for (int n : Numbers(body))
            all.push_back(n);
    // The first two batches were in flight together, so the order in which they arrive is not
    // fixed; only the full set is compared.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, Range(0, 120));
}

TEST(LogSendQueue, WithoutEndpointNothingIsPosted) {
    LogSendQueue queue(LogUploadSettings{});
    queue.Enqueue(Envelope(1));
    queue.Pump();
    // The envelope stays queued instead of being dropped.
    EXPECT_EQ(queue.GetCounters().queued, 1u);
    EXPECT_EQ(queue.GetCounters().inFlight, 0);
    EXPECT_EQ(engine::WebRequests::InFlight(), 0u);
}

TEST(LogSendQueue, OldestDroppedPastTheLimit) {
    LogUploadSettings settings;
    // With room for five, envelope 5 pushes out 0 and envelope 6 pushes out 1, which leaves 2 to
    // 6. Each push logs its own warning, hence two of them.
    settings.queueLimit = 5;
    LogSendQueue queue(settings);
    testing_support::LogCapture cap;
    for (int i = 0; i < 7; ++i)
        queue.Enqueue(Envelope(i));
    EXPECT_EQ(queue.GetCounters().queued, 5u);
    // FormBatch fills LastBatch without posting, so the order in the queue can be read even though
    // no endpoint is set.
    queue.FormBatch(5);
    EXPECT_EQ(Numbers(queue.LastBatch()), Range(2, 7));
    ASSERT_EQ(cap.Warnings().size(), 2u);
    EXPECT_EQ(cap.Warnings()[0], "[LogManager] log queue full (5): dropped 1 oldest");
}

TEST(LogSendQueue, FailedBatchGoesBackToTheFrontAfterBackOff) {
    // The collector answers the first four posts with an error and accepts the later ones.
    HttpsCollector collector({.failEvery = 1, .failLimit = 4});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    double now = 1000;
    LogUploadSettings settings = To(collector);
    settings.retryInitial = 5;
    settings.retryMax = 20;
    // The clock reads now by reference, so changing the variable moves the queue's time.
    LogSendQueue queue(settings, [&] { return now; });
    testing_support::LogCapture cap;
    for (int i = 0; i < 60; ++i)
        queue.Enqueue(Envelope(i));

    // Four failures in a row: pauses of 5, 10, 20 and 20 seconds, the batch first each time.
    for (double pause : {5.0, 10.0, 20.0, 20.0}) {
        SCOPED_TRACE(pause);
        queue.Pump();
        EXPECT_EQ(Numbers(queue.LastBatch()), Range(0, 50));
        SettleTransfers();
        queue.Pump();
        EXPECT_EQ(queue.GetCounters().inFlight, 0);
        // The 50 failed envelopes are back beside the 10 that never left.
        EXPECT_EQ(queue.GetCounters().queued, 60u);
        // The pause doubles from retryInitial and is capped by retryMax: 5, 10, 20, then 20 again
        // instead of 40.
        EXPECT_DOUBLE_EQ(queue.RetryIn(), pause);
        // Stops just short of the pause's end, where Pump must not post. The last 0.01 is added
        // afterwards, so the first Pump of the next round posts again.
        now += pause - 0.01;
        queue.Pump();
        EXPECT_EQ(queue.GetCounters().inFlight, 0) << "posted before the pause ended";
        now += 0.01;
    }
    EXPECT_EQ(queue.GetCounters().failed, 4u);
    EXPECT_EQ(cap.Warnings().size(), 4u);
    EXPECT_NE(cap.Warnings()[0].find("HTTP status 500"), std::string::npos);

    // The collector accepts from now on; a success ends the back-off.
    queue.Pump();
    SettleTransfers();
    // Takes in the success of 0 to 49 and posts 50 to 59 in the same call, with no pause left to
    // wait for.
    queue.Pump();
    EXPECT_EQ(Numbers(queue.LastBatch()), Range(50, 60));
    SettleTransfers();
    queue.Pump();
    EXPECT_EQ(queue.GetCounters().sent, 60u);
    EXPECT_EQ(queue.GetCounters().queued, 0u);
    // Bodies holds the accepted posts only; the four refused ones appear in FailedCount.
    EXPECT_EQ(collector.Bodies().size(), 2u);
    EXPECT_EQ(collector.FailedCount(), 4);
}

TEST(LogSendQueue, TwoFailedBatchesKeepTheirOrder) {
    HttpsCollector collector({.failEvery = 1});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    // The clock stands still, so the pause after the failures never ends and no retry disturbs the
    // queue before it is read.
    LogSendQueue queue(To(collector), [] { return 0.0; });
    for (int i = 0; i < 110; ++i)
        queue.Enqueue(Envelope(i));
    queue.Pump();
    queue.Pump();
    SettleTransfers();
    // Both failures come in during one Pump. If each batch were simply put at the front in order
    // of posting, 50 to 99 would end up before 0 to 49.
    queue.Pump();
    EXPECT_EQ(queue.GetCounters().failed, 2u);
    queue.FormBatch(110);
    EXPECT_EQ(Numbers(queue.LastBatch()), Range(0, 110));
}

TEST(LogSendQueue, TimedOutBatchIsKept) {
    HttpsCollector collector({.hangFirst = 1});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    double now = 0;
    LogUploadSettings settings = To(collector);
    // This limit runs in real time, not on the clock passed in, and is far below the ten seconds
    // of SettleTransfers.
    settings.timeout = 0.3;
    LogSendQueue queue(settings, [&] { return now; });
    queue.Enqueue(Envelope(7));
    queue.Pump();
    SettleTransfers();
    queue.Pump();
    EXPECT_EQ(queue.GetCounters().failed, 1u);
    EXPECT_EQ(queue.GetCounters().queued, 1u);
    // Enough to get past the first pause, so the next Pump posts the same envelope again.
    now += 5;
    queue.Pump();
    SettleTransfers();
    queue.Pump();
    EXPECT_EQ(queue.GetCounters().sent, 1u);
    ASSERT_EQ(collector.Bodies().size(), 1u);
    EXPECT_EQ(Numbers(collector.Bodies()[0]), std::vector<int>{7});
}

// The collector took the batch and answers 4 GB: the answer is cut at the limit at once and
// the batch counts as sent, not posted again.
TEST(LogSendQueue, LongAnswerIsCutAndTheBatchCountsAsSent) {
    // The LL suffix is needed: 4 << 30 does not fit a 32-bit int.
    HttpsCollector collector({.answerBytes = 4LL << 30});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    LogSendQueue queue(To(collector));
    for (int i = 0; i < 3; ++i)
        queue.Enqueue(Envelope(i));
    queue.Pump();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Pumps inside the loop because the queue's own inFlight falls only when Pump takes in a
    // result.
    while (queue.GetCounters().inFlight > 0 && std::chrono::steady_clock::now() < deadline) {
        engine::WebRequests::Wait(20);
        queue.Pump();
    }
    EXPECT_EQ(queue.GetCounters().inFlight, 0);
    EXPECT_EQ(queue.GetCounters().sent, 3u);
    EXPECT_EQ(queue.GetCounters().failed, 0u);
    EXPECT_EQ(collector.Bodies().size(), 1u);
}

TEST(LogSendQueue, UntrustedCertificateSendsNothing) {
    HttpsCollector collector;
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    LogUploadSettings settings = To(collector);
    settings.caFile = collector.MakeUntrustedCaFile();
    double now = 0;
    LogSendQueue queue(settings, [&] { return now; });
    testing_support::LogCapture cap;
    for (int i = 0; i < 3; ++i) {
        queue.Enqueue(Envelope(i));
        queue.Pump();
        SettleTransfers();
        queue.Pump();
        // Longer than the pause after any of these failures, so every round makes a new attempt.
        // The batches hold 1, 2 and then 3 envelopes, as the failed ones return to the queue.
        now += 200;
    }
    EXPECT_EQ(queue.GetCounters().failed, 3u);
    EXPECT_EQ(queue.GetCounters().queued, 3u);
    EXPECT_EQ(queue.GetCounters().sent, 0u);
    EXPECT_TRUE(collector.Bodies().empty());
}

}  // namespace
