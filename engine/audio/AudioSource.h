#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {

/// A sound on a scene object: its clip plays as an effect voice (looping when asked) and
/// stops when the component goes away. One-shots play over it.
class AudioSource : public Component {
public:
    std::string clip;  // resource path of an .ogg or .wav file
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const { return m_voice >= 0; }
    void PlayOneShot(const std::string& oneShot, float volumeScale = 1);

protected:
    void Start() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    int m_voice = -1;
};

/// Registers AudioSource for scene and template files.
void RegisterAudioComponents();

}  // namespace engine
