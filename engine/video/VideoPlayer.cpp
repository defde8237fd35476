#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Package.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

bool VideoPlayer::Play() {
    if (m_playing) return true;
    if (m_opened != clip) {
        const Package* package = Package::Current();
        static constexpr std::string_view kVideo[] = {".ogv", ".ogg"};
        const auto file = package ? package->Resolve(clip, kVideo) : std::nullopt;
        std::string error;
        if (!file || !m_decoder.Open(file->string(), error)) {
            if (file) Log::Error("video " + clip + ": " + error);
            return false;
        }
        m_opened = clip;
        m_time = 0;
        m_frame = 0;
        if (!m_picture) m_picture = std::make_shared<Texture>();
        m_picture->path = clip;
    }
    m_playing = true;
    const std::string sound = clip + "_audio";
    const Package* package = Package::Current();
    static constexpr std::string_view kAudio[] = {".ogg", ".wav"};
    if (package && package->Find(sound, kAudio).fault == Package::Fault::None)
        m_voice = Audio::PlayVoice(sound, 1, false);
    return true;
}

void VideoPlayer::Stop() {
    m_playing = false;
    if (m_voice >= 0) Audio::StopVoice(m_voice);
    m_voice = -1;
    if (!m_opened.empty()) m_decoder.Rewind();
    m_time = 0;
    m_frame = 0;
}

void VideoPlayer::Start() {
    if (playOnAwake && !clip.empty()) Play();
}

void VideoPlayer::Show() {
    if (!targetTexture || !m_picture) return;
    if (targetTexture->renderTarget) {
        static const auto copy = [] {
            auto m = std::make_shared<Material>();
            m->shader = "Unlit/Texture";
            return m;
        }();
        Renderer::Blit(m_picture.get(), *targetTexture, *copy);
    } else {
        targetTexture->width = m_picture->width;
        targetTexture->height = m_picture->height;
        targetTexture->pixels = m_picture->pixels;
        ++targetTexture->revision;
    }
}

void VideoPlayer::Update() {
    if (!m_playing) return;
    m_time += Time::deltaTime();
    const double fps = m_decoder.framesPerSecond();
    // Catch up to the frame the clock has reached; a slow frame skips pictures, not time.
    const auto due = [&] { return fps > 0 ? static_cast<int>(m_time * fps) + 1 : m_frame + 1; };
    bool decoded = false;
    while (m_frame < due()) {
        if (!m_decoder.NextFrame(*m_picture)) {
            if (loopPointReached) loopPointReached(*this);
            if (!loop || m_frame == 0) {  // a clip without a single frame never loops
                m_playing = false;
                if (decoded) Show();
                return;
            }
            // The time past the end carries into the next round.
            m_time = fps > 0 ? std::max(0.0, m_time - m_frame / fps) : 0;
            m_frame = 0;
            m_decoder.Rewind();
            continue;
        }
        ++m_frame;
        decoded = true;
    }
    if (decoded) Show();
}

void RegisterVideoComponents() {
    ComponentRegistry::Register<VideoPlayer>("VideoPlayer")
        .Field("clip", &VideoPlayer::clip)
        .Field("loop", &VideoPlayer::loop)
        .Field("playOnAwake", &VideoPlayer::playOnAwake);
}

}  // namespace engine
