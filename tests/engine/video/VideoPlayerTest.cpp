#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/app/FrameLoop.h"
#include "engine/assets/Package.h"
#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/TheoraDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempPackage.h"

namespace {

using namespace engine;

const std::filesystem::path kContent = std::filesystem::path(GREENHEX_SOURCE_DIR) / "content";
const std::filesystem::path kOpening = kContent / "Video/Opening.ogv";

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The clip with the page holding `marker` changed by `edit` (its body, as a string) and its
// checksum made right again, so the damage reaches the decoder instead of Ogg's checks.
std::string EditPage(std::string bytes, std::string_view marker,
                     const std::function<void(std::string&, size_t)>& edit) {
    const size_t at = bytes.find(marker);
    const size_t start = bytes.rfind("OggS", at);
    if (at == std::string::npos || start == std::string::npos) return {};
    const auto segments = static_cast<unsigned char>(bytes[start + 26]);
    const size_t headerLength = 27 + segments;
    size_t bodyLength = 0;
    for (size_t i = 0; i < segments; ++i)
        bodyLength += static_cast<unsigned char>(bytes[start + 27 + i]);
    std::string page = bytes.substr(start, headerLength + bodyLength);
    edit(page, at - start);
    // The edit may have changed the segment table too.
    const long newHeader = 27 + static_cast<unsigned char>(page[26]);
    ogg_page p{reinterpret_cast<unsigned char*>(page.data()), newHeader,
               reinterpret_cast<unsigned char*>(page.data() + newHeader),
               static_cast<long>(page.size()) - newHeader};
    ogg_page_checksum_set(&p);
    return bytes.replace(start, headerLength + bodyLength, page);
}

int DecodeAll(TheoraDecoder& decoder) {
    Texture frame;
    int frames = 0;
    while (decoder.NextFrame(frame))
        ++frames;
    return frames;
}

// The opening clip (tools/make-opening-clip.sh): 2 s of 320 x 180 at 15 frames a second,
// a dawn sky over green fields, with a rising chord in stereo.
TEST(TheoraDecoder, DecodesPicturesAndSoundOfTheOpeningClip) {
    TheoraDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(kOpening.string(), error)) << error;
    EXPECT_EQ(decoder.width(), 320);
    EXPECT_EQ(decoder.height(), 180);
    EXPECT_DOUBLE_EQ(decoder.framesPerSecond(), 15);
    Texture frame;
    int frames = 0;
    while (decoder.NextFrame(frame))
        ++frames;
    EXPECT_EQ(frames, 30);
    ASSERT_EQ(frame.pixels.size(), 320u * 180 * 4);
    // Rows run bottom to top: the bottom row is field green, the top row sky blue.
    const uint8_t* bottom = &frame.pixels[160 * 4];
    const uint8_t* top = &frame.pixels[(179 * 320 + 20) * 4];
    EXPECT_GT(bottom[1], bottom[0]);
    EXPECT_GT(bottom[1], bottom[2]);
    EXPECT_GT(top[2], top[0]);

    const auto sound = decoder.sound();
    ASSERT_NE(sound, nullptr) << decoder.soundError();
    EXPECT_EQ(decoder.soundError(), "");
    EXPECT_EQ(sound->rate, 44100);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_NEAR(sound->seconds(), frames / decoder.framesPerSecond(), 1 / 15.0);
    // Not silence: each channel carries the chord, loudest some way in.
    double left = 0, right = 0;
    for (size_t i = 0; i + 1 < sound->samples.size(); i += 2) {
        left += sound->samples[i] * sound->samples[i];
        right += sound->samples[i + 1] * sound->samples[i + 1];
    }
    EXPECT_GT(std::sqrt(left / static_cast<double>(sound->frames())), 0.05);
    EXPECT_GT(std::sqrt(right / static_cast<double>(sound->frames())), 0.05);

    decoder.Rewind();
    EXPECT_TRUE(decoder.NextFrame(frame));
    EXPECT_EQ(decoder.sound(), sound);  // decoded once, kept over a rewind

    EXPECT_FALSE(decoder.Open((kContent / "settings.json").string(), error));
    EXPECT_EQ(error, "no Theora video in it");
}

// A broken sound track leaves the pictures whole: the clip turns silent with a reason.
TEST(TheoraDecoder, BrokenVorbisHeadersLeaveTheVideoSilent) {
    const std::string clip = ReadAll(kOpening);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no channels", EditPage(clip, "\x01vorbis",
                                 [](std::string& p, size_t at) {
                                     p[at + 11] = 0;  // after the type, "vorbis" and the version
                                 })},
        {"codebooks without their sync",
         EditPage(clip, "\x05vorbis",
                  [](std::string& p, size_t at) { p.replace(at + 8, 3, "xyz"); })},
        {"comment and setup headers cut out", EditPage(clip, "\x03vorbis",
                                                       [](std::string& p, size_t) {
                                                           // The page keeps its place in the stream
                                                           // but carries nothing.
                                                           p.resize(27);
                                                           p[26] = 0;
                                                       })},
    };
    const testing_support::TempPackage folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        folder.Write("Broken.ogv", c.bytes);
        TheoraDecoder decoder;
        std::string error;
        ASSERT_TRUE(decoder.Open((folder.Root() / "Broken.ogv").string(), error)) << error;
        EXPECT_EQ(decoder.sound(), nullptr);
        EXPECT_NE(decoder.soundError().find("Vorbis headers"), std::string::npos);
        EXPECT_EQ(DecodeAll(decoder), 30);
    }
}

// A clip cut anywhere opens or fails with a reason, and never reads past what is there.
TEST(TheoraDecoder, TruncatedClipsFailCleanly) {
    const std::string clip = ReadAll(kOpening);
    const testing_support::TempPackage folder;
    std::vector<size_t> cuts = {0, 1, 27, 58, 100, 300, 4000, 8000};
    for (size_t cut = 997; cut < clip.size(); cut += 2503)
        cuts.push_back(cut);
    int opened = 0;
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        folder.Write("Cut.ogv", clip.substr(0, cut));
        TheoraDecoder decoder;
        std::string error;
        if (!decoder.Open((folder.Root() / "Cut.ogv").string(), error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++opened;
        EXPECT_LE(DecodeAll(decoder), 30);
        if (decoder.sound()) {
            EXPECT_LE(decoder.sound()->seconds(), 2.0);
        }
    }
    EXPECT_GT(opened, 5);  // most cuts fall in the data, past the headers
}

// A voice clock the test moves by hand, standing in for the audio device.
struct FakeClock {
    double seconds = 0;
    bool playing = false, paused = false;
    int stops = 0;
    std::string played;
};

class FakeClockAudio final : public AudioBackend {
public:
    explicit FakeClockAudio(FakeClock& c) : m_clock(c) {}
    std::string_view name() const override { return "fake"; }
    bool PlayMusic(const std::string&, bool) override { return true; }
    void StopMusic() override {}
    int PlayEffect(const std::string&, float, bool) override { return 1; }
    void StopVoice(int) override {
        ++m_clock.stops;
        m_clock.playing = false;
    }
    void SetMusicVolume(float) override {}
    int PlaySamples(const std::shared_ptr<const AudioSamples>& sound, float) override {
        m_clock = {0, true, false, m_clock.stops, sound->name};
        return 7;
    }
    void PauseVoice(int, bool paused) override { m_clock.paused = paused; }
    std::optional<double> VoiceClock(int) const override { return m_clock.seconds; }
    bool VoicePlaying(int) const override { return m_clock.playing; }

private:
    FakeClock& m_clock;
};

class VideoPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        Package::SetCurrent(Package::Open(kContent));
        SceneManager::NewScene("Untitled");
        player = SceneObject::Create("VideoBg")->AddComponent<VideoPlayer>();
        player->clip = "Video/Opening";
        player->targetTexture = std::make_shared<Texture>();
        player->loopPointReached = [this](VideoPlayer&) { ++ends; };
    }
    VideoPlayer* player = nullptr;
    int ends = 0;
};

// With sound playing, the pictures follow the sound's clock, not game time.
TEST_F(VideoPlayerTest, PicturesFollowTheSoundClock) {
    FakeClock clock;
    Audio::UseBackend(std::make_unique<FakeClockAudio>(clock));
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(player->hasSound());
    EXPECT_EQ(clock.played, "Video/Opening");
    const struct {
        double audio;
        int frame;
    } steps[] = {{0, 1}, {0.05, 1}, {0.07, 2}, {1.0, 16}, {1.99, 30}};
    for (const auto& step : steps) {
        clock.seconds = step.audio;
        FrameLoop::RunFrame(0.5f);  // far more game time than sound: the sound leads
        EXPECT_EQ(player->frame(), step.frame) << step.audio;
        EXPECT_DOUBLE_EQ(player->time(), step.audio);
    }
    player->Pause();
    EXPECT_TRUE(clock.paused);
    FrameLoop::RunFrame(1);
    EXPECT_DOUBLE_EQ(player->time(), 1.99);
    ASSERT_TRUE(player->Play());
    EXPECT_FALSE(clock.paused);

    // Pictures are done but the sound plays on: the clip has not ended until it stops.
    clock.seconds = 2.1;
    FrameLoop::RunFrame(1.0f / 60);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(ends, 0);
    clock.playing = false;
    FrameLoop::RunFrame(1.0f / 60);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->frame(), 30);

    // A loop starts the sound again with the pictures; Stop stops it.
    player->loop = true;
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(clock.playing);
    clock.seconds = 0.5;
    FrameLoop::RunFrame(1.0f / 60);
    EXPECT_EQ(player->frame(), 8);
    const int stops = clock.stops;
    player->Stop();
    EXPECT_EQ(clock.stops, stops + 1);
    EXPECT_FALSE(clock.playing);
}

// Without an audio device (the null backend) the clip follows game time, still ending when
// the longer of its streams does.
TEST_F(VideoPlayerTest, SilentBackendFollowsGameTime) {
    Audio::Open(false);
    ASSERT_TRUE(player->Play());
    EXPECT_EQ(Audio::TakePlayedEffects(), std::vector<std::string>{"Video/Opening"});
    for (int i = 0; i < 50; ++i)  // 0.83 s of game time: the pictures of 0 s to 0.8 s
        FrameLoop::RunFrame(1.0f / 60);
    EXPECT_EQ(player->frame(), 13);
    EXPECT_EQ(player->targetTexture->width, 320);
    for (int i = 0; i < 90 && player->isPlaying(); ++i)
        FrameLoop::RunFrame(1.0f / 60);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(player->time(), 2.0, 1.0 / 60);

    player->loop = true;
    ASSERT_TRUE(player->Play());  // from the start again after the end
    EXPECT_EQ(Audio::TakePlayedEffects(), std::vector<std::string>{"Video/Opening"});
    for (int i = 0; i < 150; ++i)
        FrameLoop::RunFrame(1.0f / 60);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(Audio::TakePlayedEffects(), std::vector<std::string>{"Video/Opening"});
}

// Missing and damaged files are one error line each and play nothing; a broken sound track
// plays the pictures alone.
TEST_F(VideoPlayerTest, BadClipsAreAnErrorLine) {
    Audio::Open(false);
    testing_support::TempPackage package;
    const std::string clip = ReadAll(kOpening);
    package.Write("Video/Cut.ogv", clip.substr(0, 100));
    package.Write("Video/Mute.ogv", EditPage(clip, "\x05vorbis", [](std::string& p, size_t at) {
                      p.replace(at + 8, 3, "xyz");
                  }));
    package.MakeCurrent();
    const struct {
        const char* clip;
        bool plays;
        const char* error;
    } cases[] = {
        {"Video/Missing", false, ""},
        {"Video/Cut", false, "video Video/Cut: incomplete Theora headers"},
        {"Video/Mute", true, "video Video/Mute: broken Vorbis headers; it plays without sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        testing_support::LogCapture log;
        player->Stop();
        player->clip = c.clip;
        EXPECT_EQ(player->Play(), c.plays);
        ASSERT_EQ(log.Errors().size(), 1u);
        if (*c.error) {
            EXPECT_EQ(log.Errors()[0], c.error);
        }
    }
    EXPECT_FALSE(player->hasSound());
    EXPECT_TRUE(Audio::TakePlayedEffects().empty());
    for (int i = 0; i < 130 && player->isPlaying(); ++i)
        FrameLoop::RunFrame(1.0f / 60);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 30);
}

// Through SDL_mixer on the dummy driver (a device that plays nowhere, in real time), the
// sound's clock runs, holds while paused, and the pictures follow it.
TEST_F(VideoPlayerTest, MixerClockLeadsThePictures) {
    Audio::Open(true);
    if (Audio::backendName() != "sdl_mixer") GTEST_SKIP() << "no audio device here";
    ASSERT_TRUE(player->Play());
    // Each wait step is 10 ms of game time too, which the pictures take once the sound is over.
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    ASSERT_TRUE(waitFor([&] {
        FrameLoop::RunFrame(0.01f);
        return player->time() > 0.3;
    }));
    EXPECT_EQ(player->frame(), static_cast<int>(player->time() * 15) + 1);

    // The clip's voice is the one channel that keeps a clock.
    const auto clock = [] {
        for (int voice = 0; voice < 16; ++voice)
            if (const auto seconds = Audio::VoiceClock(voice)) return *seconds;
        return -1.0;
    };
    player->Pause();
    const double held = clock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(clock(), held);  // a paused channel is not mixed
    ASSERT_TRUE(player->Play());
    FrameLoop::RunFrame(0);
    EXPECT_GE(player->time(), held);

    ASSERT_TRUE(waitFor([&] {
        FrameLoop::RunFrame(0.01f);
        return !player->isPlaying();
    }));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->frame(), 30);
    EXPECT_NEAR(player->time(), 2.0, 1 / 15.0);  // the whole track mixed: its length
    Audio::Close();
}

}  // namespace
