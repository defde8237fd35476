/*
 * Keeps a clip's pictures in step with its sound, or with game time when no voice clock exists.
 * Play opens the clip on first use and starts or resumes the voice; each Update then works out the
 * current time, decodes until the frame due at that time is reached and shows the last one. A
 * round ends once pictures and sound are both over, and either playback halts or everything is
 * rewound for the next round. Time, frame count and the started and ended flags belong to the
 * current round, and Stop resets them.
 */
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
    // A changed `clip` is noticed only here, so it takes effect at the first Play after a Pause, a
    // Stop or the end.
    if (m_opened != clip) {
        Stop();
        // Cleared before opening, so that a failed attempt is not taken for an open clip and the
        // next Play tries again.
        m_opened.clear();
        const Package* package = Package::Current();
        static constexpr std::string_view kVideo[] = {".ogv", ".ogg"};
        const auto file = package ? package->Resolve(clip, kVideo) : std::nullopt;
        std::string error;
        if (!file || !m_decoder.Open(file->string(), error, clip)) {
            if (file) Log::Error("video " + clip + ": " + error);
            return false;
        }
        if (!m_decoder.soundError().empty())
            Log::Error("video " + clip + ": " + m_decoder.soundError() +
                       "; it plays without sound");
        m_opened = clip;
        if (!m_picture) m_picture = std::make_shared<Texture>();
        m_picture->path = clip;
    }
    if (m_videoEnded && SoundEnded()) Stop();  // played to its end: again from the start
    m_playing = true;
    // Stop clears `m_started`, so a new round gets a new voice, while a paused one goes on with
    // the voice it has.
    if (!m_started)
        StartSound();
    else if (m_voice >= 0)
        Audio::PauseVoice(m_voice, false);
    return true;
}

void VideoPlayer::Pause() {
    if (!m_playing) return;
    m_playing = false;
    if (m_voice >= 0) Audio::PauseVoice(m_voice, true);
}

// Leaves the picture's pixels alone, so the last frame stays visible.
void VideoPlayer::Stop() {
    m_playing = false;
    StopSound();
    if (!m_opened.empty()) m_decoder.Rewind();
    m_started = false;
    m_videoEnded = false;
    m_time = 0;
    m_frame = 0;
}

void VideoPlayer::StartSound() {
    m_started = true;
    m_soundEnded = false;
    if (const auto& sound = m_decoder.sound())
        m_voice = Audio::PlaySamples(sound, 1);
    else if (auto stream = m_decoder.OpenSoundStream())
        m_voice = Audio::PlayStream(std::move(stream), clip, 1);
    // Without a voice or a clock, Update counts game time instead.
    m_clocked = m_voice >= 0 && Audio::VoiceClock(m_voice).has_value();
}

void VideoPlayer::StopSound() {
    if (m_voice >= 0) Audio::StopVoice(m_voice);
    m_voice = -1;
    m_clocked = false;
    m_soundEnded = false;
}

bool VideoPlayer::SoundEnded() const {
    // Without a voice clock the track lasts as long as its samples, in game time.
    return !m_decoder.hasSound() || m_soundEnded ||
           (!m_clocked && m_time >= m_decoder.soundSeconds());
}

void VideoPlayer::Start() {
    if (playOnAwake && !clip.empty()) Play();
}

// A render target gets the picture drawn in; a plain texture takes a copy of size and pixels, with
// its revision raised to mark the change.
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
    // The sound's clock leads while it plays; game time carries on past its end.
    if (m_clocked && !m_soundEnded && Audio::VoicePlaying(m_voice)) {
        m_time = Audio::VoiceClock(m_voice).value_or(m_time);
    } else {
        if (m_clocked) m_soundEnded = true;
        m_time += Time::deltaTime();
    }
    const double fps = m_decoder.framesPerSecond();
    // Catch up to the frame the clock has reached; a slow frame skips pictures, not time.
    const int due = fps > 0 ? static_cast<int>(m_time * fps) + 1 : m_frame + 1;
    bool decoded = false;
    while (!m_videoEnded && m_frame < due) {
        if (!m_decoder.NextFrame(*m_picture)) {
            m_videoEnded = true;
            break;
        }
        ++m_frame;
        decoded = true;
    }
    if (decoded) Show();
    // When the sound outlasts the pictures, the last one stays up until the sound is over.
    if (!m_videoEnded || !SoundEnded()) return;

    if (loopPointReached) loopPointReached(*this);
    // `loop` is read after the callback, which can therefore still change it for this very end.
    if (!loop || m_frame == 0) {  // a clip without a single frame never loops
        m_playing = false;
        StopSound();
        // StopSound has just cleared this flag; set again, it lets the next Play see a finished
        // round and rewind.
        m_soundEnded = true;
        return;
    }
    // Without a sound clock the time past the end carries into the next round.
    const double length = std::max(fps > 0 ? m_frame / fps : 0.0, m_decoder.soundSeconds());
    // Worked out before Stop clears the time, the frame count and the clock flag. With 250 frames
    // at 25 fps, 9.5 s of sound and a time of 10.02 s, 0.02 s carries over.
    const double carry = m_clocked ? 0.0 : std::max(0.0, m_time - length);
    Stop();
    m_playing = true;
    m_time = carry;
    StartSound();
}

void RegisterVideoComponents() {
    ComponentRegistry::Register<VideoPlayer>("VideoPlayer")
        .Field("clip", &VideoPlayer::clip)
        .Field("loop", &VideoPlayer::loop)
        .Field("playOnAwake", &VideoPlayer::playOnAwake);
}

}  // namespace engine
