#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What plays sound. The SDL_mixer backend plays through the audio device; the null one
/// plays nothing (tests, headless runs, machines without sound) but keeps the same record.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    /// `file` is a resolved path; false when it cannot be decoded.
    virtual bool PlayMusic(const std::string& file, bool loop) = 0;
    virtual void StopMusic() = 0;
    /// Returns a voice id for StopVoice, or -1 when nothing plays.
    virtual int PlayEffect(const std::string& file, float volume, bool loop) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

/// Sound for the game: music (one track at a time) and effects, clips named by resource
/// path ("Sound/Effect/Sfx_Click", an .ogg or .wav file of the package) and cached.
class Audio {
public:
    /// Opens the audio device through SDL_mixer; without one the game carries on silent
    /// (an info line says so). `device` false always takes the silent backend.
    static void Open(bool device);
    static void Close();
    static std::string_view backendName();

    static bool PlayMusic(std::string_view clip, bool loop = true);
    static void StopMusic();
    /// A fire-and-forget effect at `volume` (0 to 1, times the effects volume).
    static bool PlayOneShot(std::string_view clip, float volume = 1);
    /// A looping or single effect that can be stopped by its voice id; -1 when it cannot play.
    static int PlayVoice(std::string_view clip, float volume, bool loop);
    static void StopVoice(int voice);

    static void SetMusicVolume(float volume);
    static float musicVolume();
    static void SetEffectsVolume(float volume);
    static float effectsVolume();

    /// The music clip playing now ("" for none) and whether it loops.
    static const std::string& music();
    static bool musicLoops();
    /// The effect clips played since the last call, in order.
    static std::vector<std::string> TakePlayedEffects();

    /// The file of a clip; empty (with an error line, once per clip) when it names none.
    static std::string ResolveClip(std::string_view clip);
};

}  // namespace engine
