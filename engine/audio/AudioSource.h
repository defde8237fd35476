#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// A clip loaded by resource path: `file` is the package file, empty when the path names
/// no sound (a clip that plays nothing).
struct AudioClip {
    std::string path;
    std::string file;
    bool empty() const { return file.empty(); }
};

/// Loads a clip; the caller keeps its own cache by path.
std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& path);

/// A sound on a scene object: its clip plays as an effect voice (looping when asked) and
/// stops when the component goes away. One-shots play over it. With `music` the clip is
/// the game's one music track instead, and `volume` is the music volume. A looping clip that
/// stopped because its object went inactive plays again, from its start, when it is active
/// again (a scene set aside and brought back has its music back).
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    /// Every audio source that exists, in no set order: finding the music source must not
    /// walk a large map.
    static const std::vector<AudioSource*>& All();

    std::string clip;  // resource path of an .ogg or .wav file
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    bool music = false;

    void SetClip(const std::shared_ptr<const AudioClip>& c) { clip = c ? c->path : std::string(); }
    void SetVolume(float v);

    void Play();
    void Stop();
    bool isPlaying() const { return m_voice >= 0 || m_musicPlaying; }
    void PlayOneShot(const std::string& oneShot, float volumeScale = 1);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Stop(); }

private:
    int m_voice = -1;
    bool m_musicPlaying = false;
    bool m_resume = false;  // a looping clip stopped by OnDisable
};

/// Registers AudioSource for scene and template files.
void RegisterAudioComponents();

}  // namespace engine
