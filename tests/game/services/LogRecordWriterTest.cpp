/*
 * Checks the exact text of the records and envelopes that GenCBLogString builds. The outside
 * inputs (time, device, user id, encryption, record id) come in through a table of functions,
 * which the tests fill with fixed answers so that whole strings can be compared. A call returns
 * the envelope and leaves the plain record behind in LastRecord. The writer also counts its
 * records, and the count is part of the text, so a test that compares a whole record needs a
 * writer of its own.
 */
#include "game/services/LogRecordWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "tests/support/LogCapture.h"

namespace {

using TovoGame::LogRecordSources;
using TovoGame::LogRecordWriter;

// encryptUrl stands in for the real encryption with "enc" and the input's length: a record of 250
// bytes becomes "enc250". The envelope's body thus stays readable and still shows that the full
// record was passed in.
LogRecordSources FixedSources() {
    LogRecordSources s;
    s.uid = [] { return std::string("5f0c6f8e-1b2a-4c3d-9e8f-0a1b2c3d4e5f"); };
    s.unixTime = [] { return std::int64_t{1700000000}; };
    s.did = [] { return std::string("ad-1"); };
    s.os = [] { return std::string("Linux_6.1"); };
    s.device = [] { return std::string("Standard_PC"); };
    s.encryptUrl = [](const std::string& in, std::string& out) {
        out = "enc" + std::to_string(in.size());
    };
    s.recordId = [] { return std::string("run-7"); };
    return s;
}

// The members before log_type, in the order the writer puts them. The cb_count of "001" fits only
// the first record of a writer.
const std::string kCommon =
    R"({"ksid":0,"active_sid":0,"uid":"5f0c6f8e-1b2a-4c3d-9e8f-0a1b2c3d4e5f","aid":0,)"
    R"("timestamp":1700000000,"did":"ad-1","os":"Linux_6.1","device":"Standard_PC",)"
    R"("app_id":"","client_version":"0.1","cb_count":"001",)";

TEST(LogRecordWriter, RecordTexts) {
    struct Case {
        const char* type;
        const char* content;
        std::optional<std::string_view> param;
        bool onlyDid;
        std::string want;  // the record after the common members
    };
    // A parameter object loses its outer braces and its members are appended as written, spaces
    // included. Only "iap" content is split at '|': "gem|42|7" gives operate "gem" and project_id
    // "42" and loses the 7, "gem|" gives an empty project_id, and "gem" gives none. With type
    // "other", "a|b" stays whole. JSON given as content is escaped into a string, not nested.
    const Case cases[] = {
        {"zellikevent", "1-LOADING_END", std::nullopt, false,
         R"("log_type":"zellikevent","operate":"1-LOADING_END"})"},
        {"zellikevent", "14-CLOUD_CLEAR_X_Y", R"({"pos":[3, -2]})", false,
         R"("log_type":"zellikevent","operate":"14-CLOUD_CLEAR_X_Y","pos":[3, -2]})"},
        {"zellikevent", "x", R"({"type":5, "pos":[3, -2]})", false,
         R"("log_type":"zellikevent","operate":"x","type":5, "pos":[3, -2]})"},
        {"zellikcreateuid", R"({"ctime":5,"user_type":0,"device_level":0})", std::nullopt, false,
         R"("log_type":"zellikcreateuid","operate":"{\"ctime\":5,\"user_type\":0,\"device_level\":0}"})"},
        {"other", R"(say "hi")", std::nullopt, false,
         R"("log_type":"other","operate":"say \"hi\""})"},
        {"iap", "gem|42", std::nullopt, false,
         R"("log_type":"iap","operate":"gem","project_id":"42"})"},
        {"iap", "gem", std::nullopt, false, R"("log_type":"iap","operate":"gem"})"},
        {"iap", "gem|42|7", std::nullopt, false,
         R"("log_type":"iap","operate":"gem","project_id":"42"})"},
        {"iap", "gem|", std::nullopt, false,
         R"("log_type":"iap","operate":"gem","project_id":""})"},
        {"other", "a|b", std::nullopt, false, R"("log_type":"other","operate":"a|b"})"},
        {"other", "", std::nullopt, false, R"("log_type":"other","operate":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // A new writer for each case keeps cb_count at "001", as kCommon expects.
        LogRecordWriter writer(FixedSources());
        const std::string envelope = writer.GenCBLogString(c.type, c.content, c.param, c.onlyDid);
        EXPECT_EQ(writer.LastRecord(), kCommon + c.want);
        EXPECT_EQ(envelope, R"({"headers":"{}","body":"enc)" +
                                std::to_string(writer.LastRecord().size()) + R"(","id":"run-7"})");
    }
}

// Every envelope carries an id of its own, drawn from a random run id and a count, so the
// envelopes of two processes, or of two runs with one seed, never share one.
TEST(LogRecordWriter, EveryEnvelopeHasAnIdOfItsOwn) {
    LogRecordSources sources = FixedSources();
    // With no recordId source the writer makes the id itself, which is the path under test here.
    sources.recordId = nullptr;
    LogRecordWriter a(sources), b(sources);
    std::set<std::string> ids;
    std::string run;
    for (int i = 0; i < 3; ++i) {
        for (LogRecordWriter* w : {&a, &b}) {
            const std::string envelope = w->GenCBLogString("other", "x", std::nullopt, false);
            // The marker is 8 characters long, and the envelope ends with two more, the closing
            // quote and brace. The id therefore starts at at + 8 and is size - at - 10 long.
            const std::size_t at = envelope.find(R"(","id":")");
            ASSERT_NE(at, std::string::npos) << envelope;
            const std::string id = envelope.substr(at + 8, envelope.size() - at - 10);
            // 32 hex digits, a dash and at least one more character make 34 or more.
            ASSERT_GT(id.size(), 33u) << id;
            EXPECT_EQ(id.substr(0, 32).find_first_not_of("0123456789abcdef"), std::string::npos);
            EXPECT_EQ(id[32], '-');
            // The first id seen sets the run part, and the ids of both writers must repeat it. As
            // the run part is shared, the count has to be shared by the writers too, or a and b
            // would both produce the same first id.
            if (run.empty()) run = id.substr(0, 32);
            EXPECT_EQ(id.substr(0, 32), run);
            ids.insert(id);
        }
    }
    // Two writers times three rounds; a repeated id would make the set smaller.
    EXPECT_EQ(ids.size(), 6u);
}

TEST(LogRecordWriter, OnlyDidAndMissingUid) {
    LogRecordSources sources = FixedSources();
    LogRecordWriter onlyDid(sources);
    (void)onlyDid.GenCBLogString("other", "x", std::nullopt, true);
    // rfind with position 0 matches only at the start, so this is a prefix test. With onlyDid set
    // the uid is the bare number 0, although a uid source is there.
    EXPECT_EQ(onlyDid.LastRecord().rfind(R"({"ksid":0,"active_sid":0,"uid":0,"aid":0,)", 0), 0u);

    // Without a uid source the member stays in the record as an empty string, unlike the number 0
    // above.
    sources.uid = nullptr;
    LogRecordWriter noUid(sources);
    (void)noUid.GenCBLogString("other", "x", std::nullopt, false);
    EXPECT_EQ(noUid.LastRecord().rfind(R"({"ksid":0,"active_sid":0,"uid":"","aid":0,)", 0), 0u);
}

TEST(LogRecordWriter, CountHasAtLeastThreeDigits) {
    LogRecordWriter writer(FixedSources());
    auto countOf = [&] {
        const std::string& r = writer.LastRecord();
        // 12 is the length of the searched text, so at points to the first digit; the count then
        // runs to the next quote.
        const std::size_t at = r.find("\"cb_count\":\"") + 12;
        return r.substr(at, r.find('"', at) - at);
    };
    // Runs past 999 to show that three digits are a minimum width: 1 gives "001", 42 gives "042",
    // and 1000 is written in full.
    for (int i = 1; i <= 1000; ++i) {
        (void)writer.GenCBLogString("other", "x", std::nullopt, false);
        if (i == 1) {
            EXPECT_EQ(countOf(), "001");
        } else if (i == 42) {
            EXPECT_EQ(countOf(), "042");
        }
    }
    EXPECT_EQ(countOf(), "1000");
    EXPECT_EQ(writer.CbCount(), 1000);
}

TEST(LogRecordWriter, ParameterThatIsNoObjectIsDroppedWithAnError) {
    // An array, an unclosed brace, an object without members and an empty text: the record must
    // come out as if no parameter had been given, still valid JSON with no stray comma.
    for (std::string_view bad : {std::string_view("[1, 2]"), std::string_view("{"),
                                 std::string_view("{}"), std::string_view("")}) {
        SCOPED_TRACE(bad);
        testing_support::LogCapture cap;
        LogRecordWriter writer(FixedSources());
        (void)writer.GenCBLogString("other", "x", bad, false);
        EXPECT_EQ(writer.LastRecord(), kCommon + R"("log_type":"other","operate":"x"})");
    }
    testing_support::LogCapture cap;
    LogRecordWriter writer(FixedSources());
    (void)writer.GenCBLogString("other", "x", "[1, 2]", false);
    ASSERT_EQ(cap.Errors().size(), 1u);
    EXPECT_EQ(cap.Errors()[0], "[LogManager] param_content is not a JSON object, dropped: [1, 2]");
}

}  // namespace
