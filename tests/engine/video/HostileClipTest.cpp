// Clips that cost more than their size warrants: a header claiming huge pictures is refused
// before the decoder allocates them, and a long sound track is decoded as it plays.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/audio/VorbisStream.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/TheoraDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "support/OggBuilder.h"
#include "support/OpeningClip.h"
#include "support/TempPackage.h"

namespace {

using namespace engine;

TEST(HostileClip, HugePicturesAreRefusedByTheirHeader) {
    auto packets = testing_support::ReadOggPackets(testing_support::OpeningClip());
    ASSERT_FALSE(packets.empty());
    std::string& id = packets[0].data;
    ASSERT_EQ(id.compare(0, 7, "\x80theora"), 0);
    // 1024 x 1024 macroblocks, a 16384 x 16384 picture at 0, 0.
    const unsigned char size[] = {0x04, 0x00, 0x04, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x00, 0, 0};
    id.replace(10, sizeof size, reinterpret_cast<const char*>(size), sizeof size);
    TheoraDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.OpenBytes(testing_support::WriteOggPackets(packets), error));
    EXPECT_EQ(error,
              "pictures of 16384 x 16384, more than the limit of 2073600 pixels or 8192 a side");
}

TEST(HostileClip, ALongTrackIsDecodedAsItPlays) {
    const std::string clip = testing_support::OpeningWithLongTrack();
    TheoraDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.OpenBytes(clip, error, "Video/Long")) << error;
    EXPECT_EQ(decoder.sound(), nullptr);  // nothing decoded yet
    EXPECT_TRUE(decoder.hasSound());
    EXPECT_DOUBLE_EQ(decoder.soundSeconds(), 120);  // the package's limit, not the claim
    auto stream = decoder.OpenSoundStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->channels(), 2);
    std::vector<float> block(2 * 4096);
    // However many packets it decodes, a read costs only the block it fills.
    const size_t got = stream->Read(block.data(), 4096);
    EXPECT_LE(got, 4096u);
    for (float f : block)
        EXPECT_TRUE(std::isfinite(f) && std::fabs(f) <= 1);
}

// The player hands a long track to the audio layer as a stream; pictures go on by game
// time without a device.
TEST(HostileClip, ThePlayerStreamsALongTrack) {
    testing_support::TempPackage pkg;
    pkg.Write("Video/Long.ogv", testing_support::OpeningWithLongTrack());
    pkg.MakeCurrent();
    Audio::Open(false);
    Audio::TakePlayedEffects();
    SceneManager::NewScene("Untitled");
    auto* player = SceneObject::Create("Screen")->AddComponent<VideoPlayer>();
    player->clip = "Video/Long";
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(player->hasSound());
    EXPECT_EQ(Audio::TakePlayedEffects(), std::vector<std::string>{"Video/Long"});
    for (int i = 0; i < 4; ++i)
        FrameLoop::RunFrame(0.25f);
    EXPECT_EQ(player->frame(), 16);    // a second in: frame 16 of 15 a second
    EXPECT_TRUE(player->isPlaying());  // the sound plays on past the pictures
    player->Stop();
    Audio::Close();
}

// A stream that plays a tone of a fixed length, for the mixer's stream voice.
class Tone final : public AudioStream {
public:
    explicit Tone(size_t frames) : m_left(frames) {}
    int rate() const override { return 22050; }
    int channels() const override { return 1; }
    size_t Read(float* out, size_t frames) override {
        const size_t n = std::min(frames, m_left);
        for (size_t i = 0; i < n; ++i)
            out[i] = 0.25f * std::sin(static_cast<float>(m_phase++) * 0.1f);
        m_left -= n;
        return n;
    }

private:
    size_t m_left;
    size_t m_phase = 0;
};

TEST(HostileClip, TheMixerPlaysAStreamToItsEndWithItsClock) {
    Audio::Open(true);
    if (Audio::backendName() != "sdl_mixer") GTEST_SKIP() << "no audio device here";
    const int voice = Audio::PlayStream(std::make_unique<Tone>(22050 / 5), "tone");  // 0.2 s
    ASSERT_GE(voice, 0);
    const auto start = std::chrono::steady_clock::now();
    while (Audio::VoicePlaying(voice) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Audio::VoicePlaying(voice));
    ASSERT_TRUE(Audio::VoiceClock(voice).has_value());
    EXPECT_NEAR(*Audio::VoiceClock(voice), 0.2, 0.02);
    Audio::StopVoice(voice);
    Audio::Close();
}

}  // namespace
