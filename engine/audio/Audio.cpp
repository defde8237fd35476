#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/assets/Package.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class NullAudio final : public AudioBackend {
public:
    std::string_view name() const override { return "null"; }
    bool PlayMusic(const std::string&, bool) override { return true; }
    void StopMusic() override {}
    int PlayEffect(const std::string&, float, bool) override { return m_next++; }
    void StopVoice(int) override {}
    void SetMusicVolume(float) override {}

private:
    int m_next = 1;
};

class MixerAudio final : public AudioBackend {
public:
    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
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
        Mix_Music*& music = m_music[file];
        if (!music) music = Mix_LoadMUS(file.c_str());
        if (!music) {
            Log::Error("sound: cannot decode " + file + " (" + Mix_GetError() + ")");
            m_music.erase(file);
            return false;
        }
        return Mix_PlayMusic(music, loop ? -1 : 1) == 0;
    }
    void StopMusic() override { Mix_HaltMusic(); }

    int PlayEffect(const std::string& file, float volume, bool loop) override {
        Mix_Chunk*& chunk = m_chunks[file];
        if (!chunk) chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            Log::Error("sound: cannot decode " + file + " (" + Mix_GetError() + ")");
            m_chunks.erase(file);
            return -1;
        }
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return -1;  // every channel busy: the effect is dropped
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        return channel;
    }
    void StopVoice(int voice) override {
        if (voice >= 0) Mix_HaltChannel(voice);
    }
    void SetMusicVolume(float volume) override {
        Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

private:
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<std::string, Mix_Music*> m_music;
};

struct State {
    std::unique_ptr<AudioBackend> backend;
    std::string music;
    bool musicLoops = false;
    float musicVolume = 1;
    float effectsVolume = 1;
    std::vector<std::string> played;
    std::map<std::string, std::string, std::less<>> files;  // clip -> file, "" when missing
};

State& S() {
    static State state;
    return state;
}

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
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::make_unique<MixerAudio>();
}

}  // namespace

void Audio::Open(bool device) {
    Close();
    if (device) {
        std::string error;
        S().backend = OpenMixer(error);
        if (!S().backend) Log::Info("sound: no audio device (" + error + "); playing silent");
    }
    Backend().SetMusicVolume(S().musicVolume);
}

void Audio::Close() {
    State& s = S();
    s.backend.reset();
    s.music.clear();
    s.musicLoops = false;
    s.played.clear();
    s.files.clear();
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
    s.files.emplace(std::string(clip), file);
    return file;
}

bool Audio::PlayMusic(std::string_view clip, bool loop) {
    const std::string file = ResolveClip(clip);
    if (file.empty()) return false;
    if (!Backend().PlayMusic(file, loop)) return false;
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
    const std::string file = ResolveClip(clip);
    if (file.empty()) return -1;
    S().played.emplace_back(clip);
    return Backend().PlayEffect(file, volume * S().effectsVolume, loop);
}

void Audio::StopVoice(int voice) {
    Backend().StopVoice(voice);
}

void Audio::SetMusicVolume(float volume) {
    S().musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Backend().SetMusicVolume(S().musicVolume);
}

float Audio::musicVolume() {
    return S().musicVolume;
}

void Audio::SetEffectsVolume(float volume) {
    S().effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

float Audio::effectsVolume() {
    return S().effectsVolume;
}

const std::string& Audio::music() {
    return S().music;
}

bool Audio::musicLoops() {
    return S().musicLoops;
}

std::vector<std::string> Audio::TakePlayedEffects() {
    return std::exchange(S().played, {});
}

namespace {
const bool kResetRegistered = EngineContext::OnReset(ResetStage::Services, [] { Audio::Close(); });
}  // namespace

}  // namespace engine
