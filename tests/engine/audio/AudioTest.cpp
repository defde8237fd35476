#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/assets/Package.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

class AudioTest : public testing::Test {
protected:
    // Uses the real content folder of the source tree, because a clip has to exist for a play call
    // to succeed.
    void SetUp() override {
        Package::SetCurrent(Package::Open(std::filesystem::path(GREENHEX_SOURCE_DIR) / "content"));
    }
};

TEST_F(AudioTest, SilentBackendKeepsTheRecord) {
    Audio::Open(false);
    EXPECT_EQ(Audio::backendName(), "null");
    EXPECT_TRUE(Audio::PlayOneShot("Sound/Effect/Sfx_Click", 0.5f));
    EXPECT_TRUE(Audio::PlayOneShot("Sound/Effect/Sfx_Build"));
    // Taking the list also empties it, so the second call finds nothing; effects come in the order
    // they were played.
    EXPECT_EQ(Audio::TakePlayedEffects(),
              (std::vector<std::string>{"Sound/Effect/Sfx_Click", "Sound/Effect/Sfx_Build"}));
    EXPECT_TRUE(Audio::TakePlayedEffects().empty());
    EXPECT_TRUE(Audio::PlayMusic("Sound/Effect/Sfx_Click", false));
    EXPECT_EQ(Audio::music(), "Sound/Effect/Sfx_Click");
    EXPECT_FALSE(Audio::musicLoops());
    Audio::StopMusic();
    EXPECT_EQ(Audio::music(), "");
    // Volume is limited to 1.
    Audio::SetMusicVolume(3);
    EXPECT_EQ(Audio::musicVolume(), 1);
}

TEST_F(AudioTest, MissingClipIsReportedOnceAndNothingPlays) {
    Audio::Open(false);
    testing_support::LogCapture log;
    // Two failed calls with the same path leave a single error.
    EXPECT_FALSE(Audio::PlayOneShot("Sound/Effect/Nope"));
    EXPECT_FALSE(Audio::PlayMusic("Sound/Effect/Nope"));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(Audio::TakePlayedEffects().empty());
}

// The dummy driver of SDL (as headless runs set it) opens a device that plays nowhere, so
// the mixer path decodes and plays real clips.
TEST_F(AudioTest, MixerPlaysClipsThroughADevice) {
    Audio::Open(true);
    if (Audio::backendName() != "sdl_mixer") GTEST_SKIP() << "no audio device here";
    EXPECT_TRUE(Audio::PlayOneShot("Sound/Effect/Sfx_Click"));
    SceneManager::NewScene("Untitled");
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = "Sound/Effect/Sfx_Build";
    // Looping keeps a short clip from ending before isPlaying is asked.
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    Audio::Close();
}

// Music that stopped because its object went inactive comes back with the object; a source
// only disabled, or a clip that does not loop, stays stopped.
TEST_F(AudioTest, LoopingMusicComesBackWithItsObject) {
    Audio::Open(false);
    SceneManager::NewScene("Untitled");
    SceneObject* holder = SceneObject::Create("Audio");
    auto* source = holder->AddComponent<AudioSource>();
    source->music = true;
    source->clip = "Sound/Music/Bgm_HexGame";
    source->loop = true;
    source->Play();
    holder->SetActive(false);
    EXPECT_EQ(Audio::music(), "");
    holder->SetActive(true);
    EXPECT_EQ(Audio::music(), "Sound/Music/Bgm_HexGame");
    EXPECT_TRUE(Audio::musicLoops());
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_EQ(Audio::music(), "");
    source->loop = false;
    source->Play();
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(Audio::music(), "");
    Audio::Close();
}

// A voice's id outlives its sound: once the channel it played on carries a later sound,
// stopping, pausing or asking about the old id must leave the later sound alone.
TEST_F(AudioTest, AStaleVoiceIdStopsNothing) {
    Audio::Open(true);
    if (Audio::backendName() != "sdl_mixer") GTEST_SKIP() << "no audio device here";
    // One second of a constant level on one channel: 22050 samples at a rate of 22050.
    auto samples = std::make_shared<AudioSamples>();
    samples->name = "tone";
    samples->rate = 22050;
    samples->channels = 1;
    samples->samples.assign(22050, 0.25f);
    const auto effect = [] { return Audio::PlayVoice("Sound/Effect/Sfx_Build", 1, true); };
    const auto sampled = [&] { return Audio::PlaySamples(samples); };
    // Effects and raw samples replace each other in turn, since the old id must go stale whichever
    // kind of sound takes over the channel.
    const struct {
        const char* name;
        std::function<int()> first, later;
    } cases[] = {
        {"effect after effect", effect, effect},
        {"effect after samples", sampled, effect},
        {"samples after effect", effect, sampled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int old = c.first();
        ASSERT_GE(old, 0);
        Audio::StopVoice(old);
        EXPECT_FALSE(Audio::VoicePlaying(old));
        const int later = c.later();  // the first free channel: the old voice's
        ASSERT_GE(later, 0);
        // The channel is reused but the id is not, so an id cannot be just the channel number.
        EXPECT_NE(later, old);
        Audio::StopVoice(old);
        Audio::PauseVoice(old, true);
        EXPECT_FALSE(Audio::VoicePlaying(old));
        // Must be empty and not the clock of the later sound.
        EXPECT_FALSE(Audio::VoiceClock(old).has_value());
        EXPECT_TRUE(Audio::VoicePlaying(later));
        // Frees the channel again, so the next case starts with it available.
        Audio::StopVoice(later);
        EXPECT_FALSE(Audio::VoicePlaying(later));
    }
    Audio::Close();
}

}  // namespace
