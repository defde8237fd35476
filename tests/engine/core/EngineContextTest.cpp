#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::EngineContext;
using engine::PartLife;
using engine::ResetStage;

// Registered resets stay for the process, so what they record outlives the test.
std::vector<std::string> g_log;
bool g_recording = false;
bool g_recordingResets = false;

void Record(const std::string& what) {
    if (g_recording) g_log.push_back(what);
}

void RecordReset(const std::string& what) {
    if (g_recordingResets) Record(what);
}

template <char Name>
struct Recorder {
    ~Recorder() { Record(std::string("~") + Name); }
};

// Cleared in place at a reset; it lives on, so it records in the reset test only.
template <char Name>
struct Clearable {
    int uses = 0;
    void Reset() {
        RecordReset(std::string("clear ") + Name);
        uses = 0;
    }
};
struct PlainState {  // no Reset(): a reset gives it a fresh value
    int uses = 0;
};

// Older than B; going after it, it asks for B again.
struct AsksForNewer {
    ~AsksForNewer();
};

TEST(EngineContext, ResetGoesStageByStageResetsFirstThenPartsNewestFirst) {
    static const bool registered =
        EngineContext::OnReset(ResetStage::Game, [] { RecordReset("game reset"); }) &&
        EngineContext::OnReset(ResetStage::Services, [] { RecordReset("services reset"); });
    ASSERT_TRUE(registered);
    EngineContext::Part<Recorder<'A'>>(ResetStage::Game, PartLife::UntilReset);
    EngineContext::Part<Recorder<'B'>>(ResetStage::Game, PartLife::UntilReset);
    EngineContext::Part<Recorder<'S'>>(ResetStage::Services, PartLife::UntilReset);
    auto& kept = EngineContext::Part<Recorder<'P'>>(ResetStage::Game);
    // Parts that outlive the test stay out of the game's stage, which a reset leaves empty.
    auto& older =
        EngineContext::Part<Clearable<'X'>>(ResetStage::Services, PartLife::ClearedAtReset);
    EngineContext::Part<Clearable<'Y'>>(ResetStage::Services, PartLife::ClearedAtReset).uses = 2;
    auto& plain = EngineContext::Part<PlainState>(ResetStage::Services, PartLife::ClearedAtReset);
    older.uses = plain.uses = 1;

    g_log.clear();
    g_recording = g_recordingResets = true;
    EngineContext::Reset();
    g_recording = g_recordingResets = false;

    EXPECT_EQ(g_log, (std::vector<std::string>{"services reset", "clear X", "clear Y", "~S",
                                               "game reset", "~B", "~A"}));
    EXPECT_EQ(EngineContext::Existing<Recorder<'A'>>(), nullptr);
    EXPECT_EQ(EngineContext::Existing<Recorder<'P'>>(), &kept);  // lives for the process
    // Cleared in place: the same address, fresh contents.
    EXPECT_EQ(EngineContext::Existing<Clearable<'X'>>(), &older);
    EXPECT_EQ(EngineContext::Existing<PlainState>(), &plain);
    EXPECT_EQ(older.uses + plain.uses, 0);
}

AsksForNewer::~AsksForNewer() {
    EngineContext::Part<Recorder<'N'>>(ResetStage::Game, PartLife::UntilReset);
}

TEST(EngineContext, APartMadeAgainWhileOthersGoIsFreshAndStays) {
    EngineContext::Part<AsksForNewer>(ResetStage::Game, PartLife::UntilReset);
    EngineContext::Part<Recorder<'N'>>(ResetStage::Game, PartLife::UntilReset);

    g_log.clear();
    g_recording = true;
    EngineContext::Reset();
    g_recording = false;

    EXPECT_EQ(g_log, std::vector<std::string>{"~N"});  // the first one went
    EXPECT_NE(EngineContext::Existing<Recorder<'N'>>(), nullptr);
    EXPECT_EQ(EngineContext::Existing<AsksForNewer>(), nullptr);
}

struct Hot {
    int frames = 0;
};

TEST(EngineContext, AResidentPartReadsInPlaceAndAResetClearsIt) {
    EXPECT_EQ(EngineContext::Read<Hot>().frames, 0);  // fresh before its first use
    EngineContext::Resident<Hot>(ResetStage::Frame).frames = 3;
    EXPECT_EQ(EngineContext::Read<Hot>().frames, 3);
    EXPECT_EQ(EngineContext::Existing<Hot>(), &EngineContext::Read<Hot>());
    EngineContext::Reset();
    EXPECT_EQ(EngineContext::Read<Hot>().frames, 0);
}

TEST(EngineContext, DropDestroysOnePartAndItsNextUseMakesItAfresh) {
    EngineContext::Part<Recorder<'D'>>(ResetStage::Game, PartLife::UntilReset);
    g_log.clear();
    g_recording = true;
    EngineContext::Drop<Recorder<'D'>>();
    EngineContext::Drop<Recorder<'D'>>();  // already gone: nothing
    g_recording = false;
    EXPECT_EQ(g_log, std::vector<std::string>{"~D"});
    EXPECT_EQ(EngineContext::Existing<Recorder<'D'>>(), nullptr);
    EXPECT_NE(&EngineContext::Part<Recorder<'D'>>(ResetStage::Game, PartLife::UntilReset), nullptr);
}

}  // namespace
