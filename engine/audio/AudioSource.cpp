#include "engine/audio/AudioSource.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/Audio.h"

namespace engine {

void AudioSource::Play() {
    Stop();
    m_voice = Audio::PlayVoice(clip, volume, loop);
}

void AudioSource::Stop() {
    if (m_voice >= 0) Audio::StopVoice(m_voice);
    m_voice = -1;
}

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
    Audio::PlayOneShot(oneShot, volume * volumeScale);
}

void AudioSource::Start() {
    if (playOnAwake && !clip.empty()) Play();
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
