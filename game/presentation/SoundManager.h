#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "game/frame/BaseSingleton.h"

namespace HexProject {

/// Background music and one-shot sound effects through the scene's one audio source,
/// with the clips cached by path (a failed load too, as a clip that plays nothing).
class SoundManager : public game::BaseSingleton<SoundManager> {
public:
    engine::Ref<engine::AudioSource> MusicAudioSource;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> dict;
    float EffectVolume = 1;

    void Init() override;
    std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& path);
    void PlayMusic(const std::string& path, bool loop);
    void PlayEffect(const std::string& path);
    void SetMusicVolume(float volume);
    void SetEffectVolume(float volume) { EffectVolume = volume; }

private:
    friend class game::BaseSingleton<SoundManager>;
    SoundManager() = default;

    // The source, or null after one warning per start-up when the scene has none.
    engine::AudioSource* Source();
    bool m_warned = false;
};

}  // namespace HexProject
