#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/video/TheoraDecoder.h"

namespace engine {

struct Texture;

/// Plays an Ogg Theora clip of the package ("Video/Opening", an .ogv file) into a texture:
/// `targetTexture` when set (a render texture gets each frame blitted in), else a texture
/// of its own (`texture()`). The clip's Vorbis track plays with it through the audio layer,
/// and while it plays its clock leads the pictures; a silent clip, or one played without
/// an audio device, follows game time. The clip ends when both pictures and sound have.
class VideoPlayer : public Component {
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    std::shared_ptr<Texture> targetTexture;
    /// Called when the clip reaches its end (also at each loop).
    std::function<void(VideoPlayer&)> loopPointReached;

    /// Starts, or goes on after Pause; false (with an error line) when the clip cannot be
    /// opened.
    bool Play();
    /// Holds pictures and sound where they are.
    void Pause();
    /// Stops both and goes back to the start.
    void Stop();
    bool isPlaying() const { return m_playing; }
    /// Seconds into the clip.
    double time() const { return m_time; }
    int frame() const { return m_frame; }
    const std::shared_ptr<Texture>& texture() const { return m_picture; }
    /// Whether the clip has a sound track that plays with it.
    bool hasSound() const { return m_decoder.hasSound(); }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    void Show();
    void StartSound();
    void StopSound();
    bool SoundEnded() const;

    TheoraDecoder m_decoder;
    std::string m_opened;
    std::shared_ptr<Texture> m_picture;
    bool m_playing = false;
    bool m_started = false;     // the current round has begun (its sound started)
    bool m_videoEnded = false;  // no pictures left in this round
    bool m_soundEnded = false;  // the voice has finished
    bool m_clocked = false;     // the voice keeps a clock the pictures follow
    double m_time = 0;
    int m_frame = 0;  // frames decoded so far
    int m_voice = -1;
};

/// Registers VideoPlayer for scene and template files.
void RegisterVideoComponents();

}  // namespace engine
