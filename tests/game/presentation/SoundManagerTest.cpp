/*
 * Drives the sound singleton against the engine's audio layer and reads the outcome back from the
 * current music, its loop flag and the list of played effects. The fixture opens the content
 * package and an empty scene before each test, so clip paths resolve against the project's own
 * content folder. A test that wants sound adds an AudioSource to the scene and then calls Init;
 * without one, play requests are swallowed.
 */
#include "game/presentation/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Package.h"
#include "engine/audio/Audio.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogCapture.h"

namespace {

using HexProject::SoundManager;

class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Package::SetCurrent(
            engine::Package::Open(std::filesystem::path(GREENHEX_SOURCE_DIR) / "content"));
        engine::Audio::Open(false);
        engine::SceneManager::NewScene("Test");
        // The manager is a singleton and outlives each test, so clips cached by an earlier one are
        // dropped here; otherwise the single-error count below could depend on test order.
        SoundManager::GetInstance().dict.clear();
    }
    void TearDown() override { engine::Audio::Close(); }
};

TEST_F(SoundManagerTest, MusicIsReplacedAndClipsAreCachedByPath) {
    engine::SceneObject::Create("Audio")->AddComponent<engine::AudioSource>();
    SoundManager& sound = SoundManager::GetInstance();
    sound.Init();
    sound.PlayMusic("Sound/Music/Bgm_HexGame", true);
    sound.PlayEffect("Sound/Effect/Sfx_Click");  // over the music
    EXPECT_EQ(engine::Audio::music(), "Sound/Music/Bgm_HexGame");
    sound.PlayMusic("Sound/Effect/Sfx_Build", false);
    EXPECT_EQ(engine::Audio::music(), "Sound/Effect/Sfx_Build");
    EXPECT_FALSE(engine::Audio::musicLoops());
    testing_support::LogCapture log;
    sound.PlayEffect("Sound/Missing");
    sound.PlayEffect("Sound/Missing");  // the failed load is cached: one error
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(sound.LoadAudioClip("Sound/Effect/Sfx_Click"),
              sound.LoadAudioClip("Sound/Effect/Sfx_Click"));
    // A failed load leaves an empty clip under its path, and that entry keeps the second request
    // from loading and logging again.
    EXPECT_TRUE(sound.dict.at("Sound/Missing")->empty());
    EXPECT_EQ(engine::Audio::TakePlayedEffects(),
              (std::vector<std::string>{"Sound/Effect/Sfx_Click"}));
}

TEST_F(SoundManagerTest, WithoutAnAudioSourceSoundIsSilentWithOneWarning) {
    SoundManager& sound = SoundManager::GetInstance();
    sound.Init();
    testing_support::LogCapture log;
    sound.PlayMusic("Sound/Music/Bgm_HexGame", true);
    sound.PlayEffect("Sound/Effect/Sfx_Click");
    // The capture starts after Init, so this one warning covers both play calls together.
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(engine::Audio::music(), "");
}

}  // namespace
