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
/// of its own (`texture()`). Frames follow game time; the clip's sound, when it has one,
/// is a sound clip of the same path plus "_audio", played with it.
class VideoPlayer : public Component {
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    std::shared_ptr<Texture> targetTexture;
    /// Called when the clip reaches its end (also at each loop).
    std::function<void(VideoPlayer&)> loopPointReached;

    /// False (with an error line) when the clip cannot be opened.
    bool Play();
    void Pause() { m_playing = false; }
    void Stop();
    bool isPlaying() const { return m_playing; }
    /// Seconds into the clip.
    double time() const { return m_time; }
    int frame() const { return m_frame; }
    const std::shared_ptr<Texture>& texture() const { return m_picture; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { Stop(); }

private:
    void Show();

    TheoraDecoder m_decoder;
    std::string m_opened;
    std::shared_ptr<Texture> m_picture;
    bool m_playing = false;
    double m_time = 0;
    int m_frame = 0;  // frames decoded so far
    int m_voice = -1;
};

/// Registers VideoPlayer for scene and template files.
void RegisterVideoComponents();

}  // namespace engine
