#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct Texture;
struct AudioSamples;
class AudioStream;

/// Decodes an Ogg clip: its Theora video frame by frame into an RGBA texture, and its
/// Vorbis sound track (when it has one): a short one whole into memory as it opens, a long
/// one as it plays (OpenSoundStream). Pictures past the package's clip limits are refused.
class TheoraDecoder {
public:
    TheoraDecoder();
    ~TheoraDecoder();
    TheoraDecoder(const TheoraDecoder&) = delete;
    TheoraDecoder& operator=(const TheoraDecoder&) = delete;

    /// Reads the file and its headers; false with `error` set when it holds no Theora video.
    /// A broken sound track does not fail it: the clip is silent and `soundError()` says why.
    /// `soundName` names the sound track in the record of what played.
    bool Open(const std::string& file, std::string& error, const std::string& soundName = {});
    /// The same for a clip already in memory.
    bool OpenBytes(std::string bytes, std::string& error, const std::string& soundName = {});
    /// Decodes the next frame into `into` (resized to the picture); false at the end.
    bool NextFrame(Texture& into);
    /// Starts again from the first frame.
    void Rewind();

    int width() const;
    int height() const;
    double framesPerSecond() const;

    /// The decoded sound track; null when the clip has none, it is broken or it is long.
    const std::shared_ptr<const AudioSamples>& sound() const;
    /// Whether the clip has a sound track that plays, whole or streamed.
    bool hasSound() const;
    /// The length of the sound track (as its last page gives it, when streamed).
    double soundSeconds() const;
    /// A new stream of a long track, from its start; null when the track is whole or absent.
    std::unique_ptr<AudioStream> OpenSoundStream() const;
    /// Why a sound track that is there could not be decoded; empty otherwise.
    const std::string& soundError() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

/// Decodes the Vorbis stream of Ogg `bytes` into `into`, at most `maxFrames` frames. False
/// with `error` empty when there is no Vorbis stream, with `error` set when its headers are
/// broken. A stream cut short gives the sound up to the cut.
bool DecodeVorbisTrack(std::shared_ptr<const std::string> bytes, AudioSamples& into,
                       std::string& error, int64_t maxFrames);

}  // namespace engine
