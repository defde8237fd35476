/*
 * Plays a component's clip through Audio on one of two paths: an effect voice, held by its handle,
 * or the music track, held by a flag. Play begins with Stop, so a source gives up its earlier
 * sound before it asks for a new one. OnDisable leaves a resume flag for the next OnEnable. The
 * constructor and destructor keep the shared list behind All.
 */
#include "engine/audio/AudioSource.h"

#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/Audio.h"

namespace engine {

std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& path) {
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    c->file = path.empty() ? std::string() : Audio::ResolveClip(path);
    return c;
}

void AudioSource::Play() {
    Stop();
    if (music) {
        Audio::SetMusicVolume(volume);
        m_musicPlaying = !clip.empty() && Audio::PlayMusic(clip, loop);
        return;
    }
    m_voice = Audio::PlayVoice(clip, volume, loop);
}

void AudioSource::Stop() {
    if (m_voice >= 0) Audio::StopVoice(m_voice);
    // -1 means no voice is held, so a second Stop does nothing.
    m_voice = -1;
    if (m_musicPlaying) Audio::StopMusic();
    m_musicPlaying = false;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (music) Audio::SetMusicVolume(v);
}

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
    Audio::PlayOneShot(oneShot, volume * volumeScale);
}

namespace {
std::vector<AudioSource*>& Instances() {
    static std::vector<AudioSource*> all;
    return all;
}
}  // namespace

AudioSource::AudioSource() {
    Instances().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(Instances(), this);
}

const std::vector<AudioSource*>& AudioSource::All() {
    return Instances();
}

void AudioSource::OnEnable() {
    // The exchange clears the flag, so one disable leads to at most one restart.
    if (std::exchange(m_resume, false)) Play();
}

void AudioSource::OnDisable() {
    // Worked out before Stop, which clears the state isPlaying reads. Disabling the component
    // alone on an active object does not set it.
    m_resume = loop && isPlaying() && !sceneObject().activeInHierarchy();
    Stop();
}

void AudioSource::Start() {
    if (playOnAwake && !clip.empty()) Play();
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("music", &AudioSource::music);
}

}  // namespace engine
