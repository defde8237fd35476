#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Sound decoded into memory (a video clip's track): interleaved samples from -1 to 1.
struct AudioSamples {
    std::string name;  // for the record of what played (the clip's path)
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
};

/// Sound decoded as it plays (a long video track): the audio thread pulls it, so only a
/// few thousand samples are in memory at a time. Once playing, only that thread reads it.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    /// Up to `frames` interleaved frames into `out`; fewer only at the end (0: ended).
    virtual size_t Read(float* out, size_t frames) = 0;
};

/// What plays sound. The SDL_mixer backend plays through the audio device; the null one
/// plays nothing (tests, headless runs, machines without sound) but keeps the same record.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    /// `file` is a resolved path; false when it cannot be decoded.
    virtual bool PlayMusic(const std::string& file, bool loop) = 0;
    virtual void StopMusic() = 0;
    /// Returns a voice id for StopVoice, or -1 when nothing plays. Ids are not reused: the
    /// id of a voice that ended or was stopped names nothing, whatever plays after it.
    virtual int PlayEffect(const std::string& file, float volume, bool loop) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    /// Plays decoded samples once; a voice id, or -1 when nothing plays.
    virtual int PlaySamples(const std::shared_ptr<const AudioSamples>& sound, float volume) = 0;
    /// Plays a stream once; a voice id, or -1 when nothing plays (so by default).
    virtual int PlayStream(std::unique_ptr<AudioStream> /*sound*/, float /*volume*/) { return -1; }
    virtual void PauseVoice(int voice, bool paused) = 0;
    /// Seconds of a PlaySamples voice mixed so far: the clock a video follows. Nullopt when
    /// the backend keeps no clock (the null backend: callers follow game time).
    virtual std::optional<double> VoiceClock(int voice) const = 0;
    /// Whether a voice still plays (paused counts as playing).
    virtual bool VoicePlaying(int voice) const = 0;
};

/// Sound for the game: music (one track at a time) and effects, clips named by resource
/// path ("Sound/Effect/Sfx_Click", an .ogg or .wav file of the package) and cached.
class Audio {
public:
    /// Opens the audio device through SDL_mixer; without one the game carries on silent
    /// (an info line says so). `device` false always takes the silent backend.
    static void Open(bool device);
    static void Close();
    /// Plays through `backend` until the next Open or Close (tests with a clock of their own).
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    static std::string_view backendName();

    static bool PlayMusic(std::string_view clip, bool loop = true);
    static void StopMusic();
    /// A fire-and-forget effect at `volume` (0 to 1, times the effects volume).
    static bool PlayOneShot(std::string_view clip, float volume = 1);
    /// A looping or single effect that can be stopped by its voice id; -1 when it cannot play.
    static int PlayVoice(std::string_view clip, float volume, bool loop);
    static void StopVoice(int voice);
    /// Decoded samples played once as an effect voice (a video clip's sound track).
    static int PlaySamples(const std::shared_ptr<const AudioSamples>& sound, float volume = 1);
    /// A stream played once as an effect voice; `name` goes into the record of what played.
    static int PlayStream(std::unique_ptr<AudioStream> sound, const std::string& name,
                          float volume = 1);
    static void PauseVoice(int voice, bool paused);
    static std::optional<double> VoiceClock(int voice);
    static bool VoicePlaying(int voice);

    static void SetMusicVolume(float volume);
    static float musicVolume();
    static void SetEffectsVolume(float volume);
    static float effectsVolume();
    /// The player's own setting over the music volume (0 to 1): what is heard is the
    /// music volume times this, whatever sets the music volume later.
    static void SetMusicSetting(float volume);
    static float musicSetting();

    /// The music clip playing now ("" for none) and whether it loops.
    static const std::string& music();
    static bool musicLoops();
    /// The effect clips played since the last call, in order.
    static std::vector<std::string> TakePlayedEffects();

    /// The file of a clip; empty (with an error line, once per clip) when it names none.
    static std::string ResolveClip(std::string_view clip);
    /// The file of a clip whose header a mixer can take (channels, rate, bits, and for an
    /// effect, which decodes whole, its length within the package's limit); empty, with
    /// an error line once per clip, when it names none or its header is refused.
    static std::string PlayableFile(std::string_view clip, bool music);
};

}  // namespace engine
