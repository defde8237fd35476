#pragma once

namespace game {

/// The player's sound settings, kept in the stored preferences: the music and sound
/// volumes (percent) and a mute over both. `Apply` hands them to the audio device; the hex
/// game applies them when it starts, and every change applies at once.
class GameSettings {
public:
    static constexpr const char* kMusicKey = "MusicVolume";
    static constexpr const char* kSoundKey = "SoundVolume";
    static constexpr const char* kMuteKey = "Mute";

    static int Music();  // 0..100, 100 when never set
    static int Sound();
    static bool Muted();
    static void SetMusic(int percent);
    static void SetSound(int percent);
    static void SetMuted(bool muted);
    static void Apply();
};

}  // namespace game
