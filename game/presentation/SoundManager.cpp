/*
 * Plays music and effects through one audio source picked at Init, and caches clips by path. The
 * play methods first ask Source, which may give null, and only then load the clip. Music replaces
 * the source's clip, while effects are one-shots at EffectVolume.
 */
#include "game/presentation/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace HexProject {

void SoundManager::Init() {
    // What FindObjectOfType would find, from the few sources there are, not by a walk of the map.
    MusicAudioSource = engine::SceneManager::FirstInTreeOrder(engine::AudioSource::All());
    m_warned = false;
    // The one source carries the music; effects play over it.
    if (engine::AudioSource* source = MusicAudioSource.Get()) source->music = true;
}

// Logs on the first miss only; later calls return null quietly until Init resets the flag.
engine::AudioSource* SoundManager::Source() {
    engine::AudioSource* source = MusicAudioSource.Get();
    if (!source && !m_warned) {
        engine::Log::Warning("SoundManager: the scene has no audio source; sounds are silent");
        m_warned = true;
    }
    return source;
}

std::shared_ptr<const engine::AudioClip> SoundManager::LoadAudioClip(const std::string& path) {
    if (auto it = dict.find(path); it != dict.end()) return it->second;
    auto clip = engine::LoadAudioClip(path);
    // Stored whatever the load gave, so a path that failed is not tried again. Init does not empty
    // the cache.
    dict.emplace(path, clip);
    return clip;
}

void SoundManager::PlayMusic(const std::string& path, bool loop) {
    engine::AudioSource* source = Source();
    if (!source) return;
    source->SetClip(LoadAudioClip(path));
    source->loop = loop;
    source->Play();
}

void SoundManager::PlayEffect(const std::string& path) {
    engine::AudioSource* source = Source();
    if (!source) return;
    const auto clip = LoadAudioClip(path);
    // Relies on the loader returning a clip object, not null, for a failed load too.
    if (clip->empty()) return;
    source->PlayOneShot(clip->path, EffectVolume);
}

void SoundManager::SetMusicVolume(float volume) {
    if (engine::AudioSource* source = Source()) source->SetVolume(volume);
}

}  // namespace HexProject
