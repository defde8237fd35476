/*
 * Turns clip names into files and plays them through a replaceable backend, either the sound
 * device by way of SDL_mixer or a silent one. The static front functions resolve and check a clip,
 * note it in the session's shared state, scale its volume and pass it on. Sound files play as
 * plain mixer chunks or music; decoded samples and streams get a voice object whose mixer effect
 * runs on the audio thread and counts bytes, which gives a clock. Closing drops the backend and
 * the lookups but keeps the volumes.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/audio/SoundHeader.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Accepts every sound and hands out rising ids from 1, so callers take the same path as with a
// device. No voice ever counts as playing or has a clock, so waiting on either ends at once.
class NullAudio final : public AudioBackend {
public:
    std::string_view name() const override { return "null"; }
    bool PlayMusic(const std::string&, bool) override { return true; }
    void StopMusic() override {}
    int PlayEffect(const std::string&, float, bool) override { return m_next++; }
    void StopVoice(int) override {}
    void SetMusicVolume(float) override {}
    int PlaySamples(const std::shared_ptr<const AudioSamples>&, float) override { return m_next++; }
    int PlayStream(std::unique_ptr<AudioStream>, float) override { return m_next++; }
    void PauseVoice(int, bool) override {}
    std::optional<double> VoiceClock(int) const override { return std::nullopt; }
    bool VoicePlaying(int) const override { return false; }

private:
    int m_next = 1;
};

// Three things rest on this number: the channels OpenMixer allocates, the size of the per-channel
// arrays, and the base in which voice ids are encoded.
constexpr int kChannels = 16;

// A voice with a clock: the audio thread counts the bytes of sound it mixes.
struct SampleVoice {
    // The chunk points into these bytes without copying them, so the vector must not be resized or
    // freed while the chunk exists.
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
    // Bytes in the device's format. The audio thread adds and the game thread reads; relaxed order
    // is enough because no other data is published through the count.
    std::atomic<int64_t> mixed{0};
    std::atomic<bool> ended{false};  // a stream ran out (its silent chunk plays on)
    double bytesPerSecond = 1;

    // A stream: pulled through a converter to the device's format, written over a short
    // silent chunk that loops until the voice stops.
    std::unique_ptr<AudioStream> stream;
    SDL_AudioStream* convert = nullptr;
    bool drained = false;  // audio thread only
    std::vector<float> pulled;

    // The chunk goes first: once its channel is halted, no callback can reach the converter, the
    // stream or the buffers, which are released after it.
    ~SampleVoice() {
        if (chunk) Mix_FreeChunk(chunk);  // halts the channel if it still plays it
        if (convert) SDL_FreeAudioStream(convert);
    }

    static void Count(int, void*, int length, void* voice) {
        static_cast<SampleVoice*>(voice)->mixed.fetch_add(length, std::memory_order_relaxed);
    }

    // Mixer effect that replaces the silent chunk with the stream's sound. It empties the
    // converter before reading more, so little sound waits there. If a stream gives 1024 frames
    // and then 300, the second read marks the end, the converter's remainder is played, and the
    // rest of the buffer is silence.
    static void Fill(int, void* out, int length, void* self) {
        auto& v = *static_cast<SampleVoice*>(self);
        auto* bytes = static_cast<Uint8*>(out);
        int done = 0;
        while (done < length) {
            if (SDL_AudioStreamAvailable(v.convert) > 0) {
                const int got = SDL_AudioStreamGet(v.convert, bytes + done, length - done);
                if (got <= 0) break;
                done += got;
                continue;
            }
            // Nothing is left in the converter and no more will come.
            if (v.drained) break;
            const size_t frames = v.pulled.size() / static_cast<size_t>(v.stream->channels());
            const size_t n = v.stream->Read(v.pulled.data(), frames);
            // A short read means the end of the stream. The flush releases samples the resampler
            // holds back while it waits for more input; without it the tail would be lost.
            if (n < frames) {
                v.drained = true;
                SDL_AudioStreamPut(v.convert, v.pulled.data(),
                                   static_cast<int>(n * v.stream->channels() * sizeof(float)));
                SDL_AudioStreamFlush(v.convert);
            } else if (SDL_AudioStreamPut(v.convert, v.pulled.data(),
                                          static_cast<int>(v.pulled.size() * sizeof(float))) != 0) {
                // A converter that refuses input ends the voice, so the loop cannot go on reading
                // the stream with nothing to show for it.
                v.drained = true;
            }
        }
        // Only real sound is counted, not the silence added below, so the clock stands still once
        // the stream has run out.
        v.mixed.fetch_add(done, std::memory_order_relaxed);
        if (done < length) {
            std::memset(bytes + done, 0,
                        static_cast<size_t>(length - done));  // signed: 0 is silence
            v.ended.store(true, std::memory_order_relaxed);
        }
    }
};

class MixerAudio final : public AudioBackend {
public:
    // Playback halts before anything it reads is freed, and chunks and music are freed while the
    // mixer is still open. The last three calls undo OpenMixer in reverse order.
    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& voice : m_voices)
            voice.reset();
        for (auto& [file, chunk] : m_chunks)
            Mix_FreeChunk(chunk);
        for (auto& [file, music] : m_music)
            Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::string_view name() const override { return "sdl_mixer"; }

    bool PlayMusic(const std::string& file, bool loop) override {
        // The lookup inserts a null entry for a new file. A failed load erases it again, so the
        // map holds only loaded music and a later call tries the file afresh.
        Mix_Music*& music = m_music[file];
        if (!music) music = Mix_LoadMUS(file.c_str());
        if (!music) {
            Log::Error("sound: cannot decode " + file + " (" + Mix_GetError() + ")");
            m_music.erase(file);
            return false;
        }
        // Here the number is how many times to play, so 1 is once; for Mix_PlayChannel it is the
        // extra repeats, so once is 0. In both, -1 loops without end.
        return Mix_PlayMusic(music, loop ? -1 : 1) == 0;
    }
    void StopMusic() override { Mix_HaltMusic(); }

    int PlayEffect(const std::string& file, float volume, bool loop) override {
        // Chunks stay cached until the backend is destroyed and may play on several channels at
        // once, so stopping a voice does not free them.
        Mix_Chunk*& chunk = m_chunks[file];
        if (!chunk) chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            Log::Error("sound: cannot decode " + file + " (" + Mix_GetError() + ")");
            m_chunks.erase(file);
            return -1;
        }
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return -1;  // every channel busy: dropped
        // A channel keeps its volume from one sound to the next, so it is set for each play. A
        // volume of 0.5 gives 64 of 128.
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        // Freeing the old voice does not halt the new sound, because the channel already plays a
        // different chunk.
        m_voices[channel].reset();  // a sample voice that ended there
        return Claim(channel);
    }
    void StopVoice(int voice) override {
        const int channel = ChannelOf(voice);
        if (channel < 0) return;  // stopped, or its channel went to a later sound
        // Halting also removes the channel's effects, so the audio thread has let go of the voice
        // before it is destroyed.
        Mix_HaltChannel(channel);
        m_voices[channel].reset();
        m_owner[channel] = 0;
    }
    void SetMusicVolume(float volume) override {
        Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // Converts the whole sound to the device's format before it looks for a channel, then plays it
    // once with a byte counter attached.
    int PlaySamples(const std::shared_ptr<const AudioSamples>& sound, float volume) override {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (!sound || sound->frames() == 0 || !Mix_QuerySpec(&rate, &format, &channels)) return -1;
        auto voice = std::make_unique<SampleVoice>();
        if (!Convert(*sound, rate, format, channels, voice->data)) {
            Log::Error("sound: cannot convert " + sound->name + " (" + SDL_GetError() + ")");
            return -1;
        }
        // Bytes the device plays per second: 44100 Hz, stereo, 16 bits gives 44100 * 2 * 2 =
        // 176400.
        voice->bytesPerSecond =
            static_cast<double>(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        // The counter goes on before the voice starts, so no mixed byte goes uncounted.
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0 || channel >= kChannels) return -1;  // every channel busy
        m_voices[channel].reset();
        voice->chunk =
            Mix_QuickLoad_RAW(voice->data.data(), static_cast<Uint32>(voice->data.size()));
        if (!voice->chunk ||
            !Mix_RegisterEffect(channel, &SampleVoice::Count, nullptr, voice.get()))
            return -1;
        // If the start fails, the effect must come off the channel before the voice is destroyed
        // on return, or the channel would keep a pointer to freed memory.
        if (Mix_PlayChannel(channel, voice->chunk, 0) < 0) {
            Mix_UnregisterAllEffects(channel);
            return -1;
        }
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        // Only the owning pointer moves. The voice stays at the same address, which the effect
        // already uses on the audio thread.
        m_voices[channel] = std::move(voice);
        return Claim(channel);
    }
    // Like PlaySamples, but the sound is converted piece by piece in Fill while it plays, so a
    // long track is not held in memory.
    int PlayStream(std::unique_ptr<AudioStream> sound, float volume) override {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (!sound || sound->channels() < 1 || sound->rate() < 1 ||
            !Mix_QuerySpec(&rate, &format, &channels))
            return -1;
        auto voice = std::make_unique<SampleVoice>();
        voice->convert =
            SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(sound->channels()), sound->rate(),
                               format, static_cast<Uint8>(channels), rate);
        if (!voice->convert) {
            Log::Error("sound: cannot convert a stream (" + std::string(SDL_GetError()) + ")");
            return -1;
        }
        voice->bytesPerSecond =
            static_cast<double>(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        // Room for 1024 frames, the amount Fill asks for at a time. It is sized before the stream
        // is moved into the voice, since `sound` is null afterwards.
        voice->pulled.resize(1024 * static_cast<size_t>(sound->channels()));
        voice->stream = std::move(sound);
        // Carries no sound of its own; it only keeps the channel running so that Fill is called.
        // In 16-bit stereo it lasts 1024 frames, about 23 ms at 44100 Hz.
        voice->data.assign(4096, 0);
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0 || channel >= kChannels) return -1;  // every channel busy
        m_voices[channel].reset();
        voice->chunk =
            Mix_QuickLoad_RAW(voice->data.data(), static_cast<Uint32>(voice->data.size()));
        if (!voice->chunk || !Mix_RegisterEffect(channel, &SampleVoice::Fill, nullptr, voice.get()))
            return -1;
        // The chunk loops without end, so the channel stays taken after the stream has run out,
        // until StopVoice is called.
        if (Mix_PlayChannel(channel, voice->chunk, -1) < 0) {
            Mix_UnregisterAllEffects(channel);
            return -1;
        }
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        m_voices[channel] = std::move(voice);
        return Claim(channel);
    }
    void PauseVoice(int voice, bool paused) override {
        const int channel = ChannelOf(voice);
        if (channel < 0) return;
        if (paused)
            Mix_Pause(channel);
        else
            Mix_Resume(channel);
    }
    // Has a value only for sample and stream voices; a plain effect leaves the channel's slot
    // null. With 176400 bytes per second, 352800 mixed bytes read as 2 seconds. A paused channel
    // is not mixed, so its clock holds.
    std::optional<double> VoiceClock(int voice) const override {
        const int channel = ChannelOf(voice);
        if (channel < 0 || !m_voices[channel]) return std::nullopt;
        const SampleVoice& v = *m_voices[channel];
        return static_cast<double>(v.mixed.load(std::memory_order_relaxed)) / v.bytesPerSecond;
    }
    // The mixer alone cannot tell when a stream is over, since its silent chunk still loops; the
    // `ended` flag settles that.
    bool VoicePlaying(int voice) const override {
        const int channel = ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel) &&
               !(m_voices[channel] && m_voices[channel]->ended.load(std::memory_order_relaxed));
    }

private:
    // Resamples and converts interleaved floats to what the device plays.
    static bool Convert(const AudioSamples& sound, int rate, Uint16 format, int channels,
                        std::vector<Uint8>& into) {
        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(sound.channels), sound.rate, format,
                               static_cast<Uint8>(channels), rate);
        if (!stream) return false;
        const bool ok =
            SDL_AudioStreamPut(stream, sound.samples.data(),
                               static_cast<int>(sound.samples.size() * sizeof(float))) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
        if (ok) {
            // The first resize makes room for all that is available, the second cuts to what was
            // delivered. An error counts as 0 bytes, which leaves the buffer empty and fails the
            // conversion.
            into.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
            into.resize(static_cast<size_t>(std::max(
                0, SDL_AudioStreamGet(stream, into.data(), static_cast<int>(into.size())))));
        }
        SDL_FreeAudioStream(stream);
        return ok && !into.empty();
    }

    // A voice id is a serial number times kChannels plus the channel, so an id names one
    // sound only: once its channel has gone to a later sound, the old id matches nothing.
    int Claim(int channel) {
        // The serial returns to 1 before the multiplication could overflow. It is never 0, so ids
        // start at 16. Serial 5 on channel 3 gives 5 * 16 + 3 = 83.
        m_serial = m_serial < std::numeric_limits<int>::max() / kChannels - 1 ? m_serial + 1 : 1;
        m_owner[channel] = m_serial * kChannels + channel;
        return m_owner[channel];
    }
    // Id 83 gives channel 83 % 16 = 3 and counts only while that channel still holds 83; once
    // serial 6 takes it with 99, the result is -1. Ids of 0 and below are refused first, as 0
    // would match a free channel and a negative one would index outside the array.
    int ChannelOf(int voice) const {
        if (voice <= 0) return -1;
        const int channel = voice % kChannels;
        return m_owner[channel] == voice ? channel : -1;
    }

    // A finished sample voice stays here until its channel is reused or stopped, so its final
    // clock can still be read.
    std::array<std::unique_ptr<SampleVoice>, kChannels> m_voices;  // by channel
    std::array<int, kChannels> m_owner{};  // the voice id that holds each channel, 0 none
    int m_serial = 0;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<std::string, Mix_Music*> m_music;
};

// The sound of the session: the device (or the silent backend), what plays, the volumes and
// the clips looked up. A reset destroys it, which closes the device.
struct State {
    std::unique_ptr<AudioBackend> backend;
    std::string music;
    bool musicLoops = false;
    float musicVolume = 1;
    float musicSetting = 1;
    float effectsVolume = 1;
    std::vector<std::string> played;
    std::map<std::string, std::string, std::less<>> files;  // clip -> file, "" when missing
    // Clips whose header was read, as music (streamed) and as effects (decoded whole):
    // whether the mixer may have them.
    std::map<std::pair<std::string, bool>, bool, std::less<>> playable;
};

// Fetch it anew rather than keep the reference across a reset, which destroys the state.
State& S() {
    return EngineContext::Part<State>(ResetStage::Services, PartLife::UntilReset);
}

// Falls back to the silent backend when none is set, so callers need no null check and sound calls
// work before Open and after Close.
AudioBackend& Backend() {
    if (!S().backend) S().backend = std::make_unique<NullAudio>();
    return *S().backend;
}

std::unique_ptr<AudioBackend> OpenMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before the shutdown calls, which may replace it.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<MixerAudio>();
}

}  // namespace

// The old backend is closed before the new device is opened. If opening fails, the backend stays
// null and the Backend() call below puts the silent one in place.
void Audio::Open(bool device) {
    Close();
    if (device) {
        std::string error;
        S().backend = OpenMixer(error);
        if (!S().backend) Log::Info("sound: no audio device (" + error + "); playing silent");
    }
    // A new backend knows nothing of the volumes, which outlive Close, so it is told the current
    // product.
    Backend().SetMusicVolume(S().musicVolume * S().musicSetting);
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    Close();
    S().backend = std::move(backend);
    Backend().SetMusicVolume(S().musicVolume * S().musicSetting);
}

// Forgets the lookups as well, so every clip is resolved and checked again afterwards. Played
// effects not yet taken are dropped.
void Audio::Close() {
    State& s = S();
    s.backend.reset();
    s.music.clear();
    s.musicLoops = false;
    s.played.clear();
    s.files.clear();
    s.playable.clear();
}

std::string_view Audio::backendName() {
    return Backend().name();
}

std::string Audio::ResolveClip(std::string_view clip) {
    State& s = S();
    if (auto it = s.files.find(clip); it != s.files.end()) return it->second;
    std::string file;
    static constexpr std::string_view kAudio[] = {".ogg", ".wav"};
    if (const Package* package = Package::Current()) {
        if (auto resolved = package->Resolve(clip, kAudio)) file = resolved->string();
    } else {
        Log::Error("sound " + std::string(clip) + ": no package is open");
    }
    // A miss is stored too, as an empty path, so it is neither searched for nor reported again
    // until Close.
    s.files.emplace(std::string(clip), file);
    return file;
}

std::string Audio::PlayableFile(std::string_view clip, bool music) {
    std::string file = ResolveClip(clip);
    if (file.empty()) return file;
    // `added` is true only the first time a clip is asked for in this role, so the header is read
    // once. Music and effect have separate entries: a long clip may be refused as an effect and
    // still play as music.
    auto [it, added] = S().playable.try_emplace({std::string(clip), music}, false);
    if (added) {
        // Effects decode whole into memory; music streams, so its length costs nothing.
        const double limit = music ? 0 : PackageSettings::mediaLimits().soundSeconds;
        SoundHeader header;
        std::string error;
        it->second = SoundHeader::ReadFile(file, header, error, limit);
        if (!it->second)
            Log::Error("sound " + std::string(clip) + " (" + file + "): " + error +
                       "; it does not play");
    }
    if (!it->second) file.clear();
    return file;
}

bool Audio::PlayMusic(std::string_view clip, bool loop) {
    const std::string file = PlayableFile(clip, true);
    if (file.empty()) return false;
    if (!Backend().PlayMusic(file, loop)) return false;
    // Recorded only after the backend has accepted the track; a failed call leaves the earlier
    // record as it was.
    S().music = std::string(clip);
    S().musicLoops = loop;
    return true;
}

void Audio::StopMusic() {
    Backend().StopMusic();
    S().music.clear();
    S().musicLoops = false;
}

bool Audio::PlayOneShot(std::string_view clip, float volume) {
    return PlayVoice(clip, volume, false) >= 0;
}

int Audio::PlayVoice(std::string_view clip, float volume, bool loop) {
    const std::string file = PlayableFile(clip, false);
    if (file.empty()) return -1;
    // Noted once the file has passed its checks and before the backend answers, so the record does
    // not depend on a free channel.
    S().played.emplace_back(clip);
    // The effects volume is applied when a sound starts: 0.8 at an effects volume of 0.5 plays at
    // 0.4.
    return Backend().PlayEffect(file, volume * S().effectsVolume, loop);
}

void Audio::StopVoice(int voice) {
    Backend().StopVoice(voice);
}

int Audio::PlaySamples(const std::shared_ptr<const AudioSamples>& sound, float volume) {
    if (!sound || sound->frames() == 0) return -1;
    S().played.push_back(sound->name);
    return Backend().PlaySamples(sound, volume * S().effectsVolume);
}

// The name comes separately because a stream carries none. Ownership passes to the backend, so a
// stream it does not play is destroyed.
int Audio::PlayStream(std::unique_ptr<AudioStream> sound, const std::string& name, float volume) {
    if (!sound) return -1;
    S().played.push_back(name);
    return Backend().PlayStream(std::move(sound), volume * S().effectsVolume);
}

void Audio::PauseVoice(int voice, bool paused) {
    Backend().PauseVoice(voice, paused);
}

std::optional<double> Audio::VoiceClock(int voice) {
    return Backend().VoiceClock(voice);
}

bool Audio::VoicePlaying(int voice) {
    return Backend().VoicePlaying(voice);
}

void Audio::SetMusicVolume(float volume) {
    // The two factors are kept apart so that changing one leaves the other intact; the backend
    // sees only their product, such as 0.5 * 0.6 = 0.3.
    S().musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Backend().SetMusicVolume(S().musicVolume * S().musicSetting);
}

float Audio::musicVolume() {
    return S().musicVolume;
}

void Audio::SetMusicSetting(float volume) {
    S().musicSetting = std::clamp(volume, 0.0f, 1.0f);
    Backend().SetMusicVolume(S().musicVolume * S().musicSetting);
}

float Audio::musicSetting() {
    return S().musicSetting;
}

// Sounds already playing keep their volume; only later ones use the new value.
void Audio::SetEffectsVolume(float volume) {
    S().effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

float Audio::effectsVolume() {
    return S().effectsVolume;
}

// Refers to the live state, so the text changes with the next PlayMusic, StopMusic or Close; copy
// it to keep it.
const std::string& Audio::music() {
    return S().music;
}

bool Audio::musicLoops() {
    return S().musicLoops;
}

std::vector<std::string> Audio::TakePlayedEffects() {
    // Hands over the list and leaves an empty one, so each entry is reported once.
    return std::exchange(S().played, {});
}

}  // namespace engine
