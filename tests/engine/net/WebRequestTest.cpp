/*
 * Runs web requests from start to end against local files and a local HTTPS collector, and checks
 * what each reports: error text, status, bytes and progress. A request is only started by Get or
 * Post; it advances while WebRequests::Wait is called, so nearly every test goes through WaitDone
 * before reading results. The collector keeps the bodies it received, which lets a test compare
 * both sides of a transfer. WebRequests also counts the requests still in flight, a number shared
 * by all of them.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/net/WebRequests.h"
#include "tests/support/HttpsCollector.h"

namespace {

using engine::WebRequest;
using engine::WebRequestOptions;
using engine::WebRequests;
using testing_support::HttpsCollector;

// Steps the transfers the way a loader that must block does, for at most ten seconds.
bool WaitDone(const WebRequest& request) {
    // The steady clock is used because a change of the system time must not stretch or cut the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline)
        WebRequests::Wait(50);
    // False means the deadline passed; callers assert on it so that they don't read the results of
    // an unfinished request.
    return request.IsDone();
}

std::string TempFile(const std::string& name, const std::string& content) {
    const auto path = std::filesystem::temp_directory_path() / name;
    // The stream is a temporary, closed at the end of this statement, so the content is on file
    // before the path is returned. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

TEST(WebRequest, GetFileUrl) {
    // The text starts with a three-byte UTF-8 byte order mark: Bytes keeps all 3 + 5 = 8 bytes,
    // while Text drops the mark.
    const std::string path = TempFile("gh_webrequest_get.txt", "\xEF\xBB\xBFhello");
    auto request = WebRequest::Get("file://" + path);
    // Even a local file is not read inside Get; the request stays in flight until it is stepped.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(WebRequests::InFlight(), 1u);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Bytes().size(), 8u);
    EXPECT_EQ(request->Text(), "hello");
    EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(WebRequests::InFlight(), 0u);
    std::remove(path.c_str());
}

TEST(WebRequest, FailuresReportAnError) {
    const std::string urls[] = {"file:///no/such/file/anywhere.txt", "ftp://127.0.0.1/x",
                                "gopher://127.0.0.1/", "not a url"};
    // A bad address is reported through the request like a failed transfer: Get still returns one,
    // and it still has to finish.
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_NE(request->Error(), "");
        EXPECT_TRUE(request->Bytes().empty());
    }
}

TEST(WebRequest, PostArrivesWholeAsFormBody) {
    HttpsCollector collector;
    // An empty address means the collector did not start, and StartError tells why.
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    // Large enough that a client that streams bodies would chunk or ask to continue.
    std::string body(200000, 'x');
    // Different first and last bytes make a body cut or shifted at either end show in the
    // comparison.
    body[0] = '[';
    body.back() = ']';
    auto request = WebRequest::Post(collector.Url(), body, {collector.CaFile(), 10});
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), "ok");
    // Counts the body alone, without the request headers.
    EXPECT_EQ(request->BytesSent(), body.size());
    ASSERT_EQ(collector.Bodies().size(), 1u);
    EXPECT_EQ(collector.Bodies()[0], body);
    EXPECT_EQ(collector.ContentTypes()[0], "application/x-www-form-urlencoded");
}

TEST(WebRequest, ErrorStatusIsAnError) {
    // With failEvery at 1 the very first request is answered with status 500.
    HttpsCollector collector({.failEvery = 1});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    auto request = WebRequest::Post(collector.Url(), "[]", {collector.CaFile(), 10});
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->StatusCode(), 500);
    EXPECT_EQ(request->Error(), "HTTP status 500");
}

// A 4 GB answer is not read past the limit: the transfer stops there, the status stays.
TEST(WebRequest, AnswerPastItsLimitStopsTheTransfer) {
    // The constant is a long long because 4 << 30 does not fit in a 32-bit int.
    HttpsCollector collector({.answerBytes = 4LL << 30});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    WebRequestOptions options{collector.CaFile(), 10};
    options.maxAnswerBytes = 16384;
    const auto started = std::chrono::steady_clock::now();
    auto request = WebRequest::Post(collector.Url(), "[1]", options);
    ASSERT_TRUE(WaitDone(*request));
    // Five seconds is below the request's own limit of 10, so a transfer that merely timed out
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(request->AnswerCut());
    EXPECT_LE(request->Bytes().size(), 16384u);
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Error(), "answer longer than 16384 bytes: transfer stopped");
    // The limit concerns the answer only: the request body still arrived.
    ASSERT_EQ(collector.Bodies().size(), 1u);
}

TEST(WebRequest, UntrustedCertificateSendsNothing) {
    HttpsCollector collector;
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    const std::string other = collector.MakeUntrustedCaFile();
    ASSERT_NE(other, "");
    // An empty certificate path selects the system store, which does not know the collector's
    // certificate either.
    for (const std::string& ca : {other, std::string()}) {
        SCOPED_TRACE(ca.empty() ? "system store" : "another certificate");
        auto request = WebRequest::Post(collector.Url(), "[secret]", {ca, 10});
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_NE(request->Error(), "");
        // Status 0 means that no HTTP answer was received, so the failure came before one.
        EXPECT_EQ(request->StatusCode(), 0);
    }
    EXPECT_TRUE(collector.Bodies().empty());
}

TEST(WebRequest, TimeOutAndAbort) {
    // Both requests below are left hanging, so only the time limit or Abort can end them.
    HttpsCollector collector({.hangFirst = 2});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    auto timed = WebRequest::Post(collector.Url(), "[1]", {collector.CaFile(), 0.3});
    // A limit of 0 must not mean "at once": this request is still going after the other has used
    // up its 0.3 s.
    auto aborted = WebRequest::Post(collector.Url(), "[2]", {collector.CaFile(), 0});
    ASSERT_TRUE(WaitDone(*timed));
    EXPECT_NE(timed->Error(), "");
    EXPECT_FALSE(aborted->IsDone());
    aborted->Abort();
    // No Wait comes between: Abort finishes the request by itself.
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Error(), "aborted");
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

}  // namespace
