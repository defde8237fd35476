/*
 * Reads and writes the sound preferences and turns them into volumes for the audio device. Setters
 * store the new value and then call Apply, which reads everything back from the preferences, so no
 * copy is held in memory. Muting sends zero volumes but leaves the stored percentages alone, and
 * they return on unmute.
 */
#include "game/presentation/GameSettings.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/platform/Prefs.h"

namespace game {

namespace {

int Percent(const char* key) {
    return std::clamp(engine::Prefs::GetInt(key, 100), 0, 100);
}

// Only a change is written: a slider dragged sends many values.
void Store(const char* key, int value, int defaultValue) {
    // GetInt alone cannot tell a missing key from one equal to the default, so HasKey lets a first
    // write of 100 through.
    if (engine::Prefs::GetInt(key, defaultValue) != value || !engine::Prefs::HasKey(key))
        engine::Prefs::SetInt(key, value);
}

}  // namespace

int GameSettings::Music() {
    return Percent(kMusicKey);
}

int GameSettings::Sound() {
    return Percent(kSoundKey);
}

bool GameSettings::Muted() {
    return engine::Prefs::GetInt(kMuteKey, 0) != 0;
}

void GameSettings::SetMusic(int percent) {
    Store(kMusicKey, std::clamp(percent, 0, 100), 100);
    Apply();
}

void GameSettings::SetSound(int percent) {
    Store(kSoundKey, std::clamp(percent, 0, 100), 100);
    Apply();
}

void GameSettings::SetMuted(bool muted) {
    Store(kMuteKey, muted ? 1 : 0, 0);
    Apply();
}

void GameSettings::Apply() {
    const bool muted = Muted();
    engine::Audio::SetMusicSetting(muted ? 0.0f : static_cast<float>(Music()) / 100);
    engine::Audio::SetEffectsVolume(muted ? 0.0f : static_cast<float>(Sound()) / 100);
}

}  // namespace game
