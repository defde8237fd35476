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
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/TheoraDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VorbisStream.h"
#include "support/OggBuilder.h"
#include "support/TempPackage.h"

namespace {

using namespace engine;
using testing_support::OggPacket;

std::string Opening() {
    std::ifstream in(std::filesystem::path(GREENHEX_SOURCE_DIR) / "content/Video/Opening.ogv",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int SerialOf(const std::vector<OggPacket>& packets, std::string_view magic) {
    for (const OggPacket& p : packets)
        if (p.data.compare(0, magic.size(), magic) == 0) return p.serial;
    return -1;
}

TEST(HostileClip, HugePicturesAreRefusedByTheirHeader) {
    auto packets = testing_support::ReadOggPackets(Opening());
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

// The opening clip's pictures with a sound track of 400000 one-byte packets whose last page
// claims an hour: it once decoded whole as the clip opened (2 GB).
std::string LongTrackClip() {
    const auto original = testing_support::ReadOggPackets(Opening());
    const int vorbis = SerialOf(original, "\x01vorbis");
    std::vector<OggPacket> packets;
    int headers = 0;
    for (const OggPacket& p : original)
        if (p.serial != vorbis || headers++ < 3) packets.push_back(p);
    for (int i = 0; i < 400000; ++i)
        packets.push_back({vorbis, std::string(1, '\0'), i == 399999 ? 3600LL * 44100 : -1});
    return testing_support::WriteOggPackets(packets);
}

TEST(HostileClip, ALongTrackIsDecodedAsItPlays) {
    const std::string clip = LongTrackClip();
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
    pkg.Write("Video/Long.ogv", LongTrackClip());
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
