#include "game/presentation/GameSettings.h"

#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UISettingsPanel.h"
#include "tests/support/TempDir.h"

namespace {

using game::GameSettings;

// Stored as whole percents, clamped; a mute silences both without losing them.
TEST(GameSettings, VolumesAndMuteAreStoredAndReachTheAudio) {
    testing_support::TempDataDir data;
    EXPECT_EQ(GameSettings::Music(), 100);
    EXPECT_FALSE(GameSettings::Muted());
    struct Case {
        int music, sound;
        bool muted;
        int wantMusic, wantSound;
        float heardMusic, heardSound;
    };
    const Case cases[] = {
        {40, 70, false, 40, 70, 0.4f, 0.7f},
        {140, -5, false, 100, 0, 1, 0},
        {40, 70, true, 40, 70, 0, 0},
        {40, 70, false, 40, 70, 0.4f, 0.7f},
    };
    for (const Case& c : cases) {
        GameSettings::SetMusic(c.music);
        GameSettings::SetSound(c.sound);
        GameSettings::SetMuted(c.muted);
        engine::Prefs::Reset();  // read back from the file
        EXPECT_EQ(GameSettings::Music(), c.wantMusic);
        EXPECT_EQ(GameSettings::Sound(), c.wantSound);
        EXPECT_EQ(GameSettings::Muted(), c.muted);
        EXPECT_FLOAT_EQ(engine::Audio::musicSetting(), c.heardMusic);
        EXPECT_FLOAT_EQ(engine::Audio::effectsVolume(), c.heardSound);
    }
    GameSettings::SetMusic(100);
    GameSettings::SetSound(100);
}

// The panel shows the stored settings, and its sliders and mute button change them.
TEST(GameSettings, ThePanelShowsAndChangesThem) {
    testing_support::TempDataDir data;
    GameSettings::SetSound(30);
    engine::SceneManager::NewScene("Settings");
    auto* root = engine::SceneObject::Create("Panel");
    const auto slider = [&](const char* name) {
        auto* o = engine::SceneObject::Create(name, root);
        engine::SceneObject::Create("Fill", o)->AddComponent<engine::RectTransform>();
        return o->AddComponent<engine::Slider>();
    };
    engine::Slider* music = slider("Music");
    engine::Slider* sound = slider("Sound");
    auto* mute = engine::SceneObject::Create("Mute", root)->AddComponent<engine::Button>();
    auto* label = engine::SceneObject::Create("Label", root)->AddComponent<engine::Text>();
    root->SetActive(false);
    auto* panel = root->AddComponent<game::UISettingsPanel>();
    panel->MusicSlider = music;
    panel->SoundSlider = sound;
    panel->MuteButton = mute;
    panel->MuteLabel = label;
    root->SetActive(true);
    engine::FrameLoop::RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(music->value(), 1);
    EXPECT_FLOAT_EQ(sound->value(), 0.3f);
    EXPECT_FLOAT_EQ(
        sound->sceneObject().Find("Fill")->GetComponent<engine::RectTransform>()->anchorMax.x,
        0.3f);
    EXPECT_EQ(label->text, panel->SoundOnText);
    music->SetValue(0.25f);
    mute->onClick.Invoke();
    EXPECT_EQ(GameSettings::Music(), 25);
    EXPECT_TRUE(GameSettings::Muted());
    EXPECT_EQ(label->text, panel->MutedText);
    mute->onClick.Invoke();
    GameSettings::SetMusic(100);
    GameSettings::SetSound(100);
}

}  // namespace
