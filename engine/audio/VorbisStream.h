#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine {

/// The Vorbis track of an Ogg file in memory, decoded as it is read: a long track costs a
/// block of samples, not its whole length.
class VorbisStream final : public AudioStream {
public:
    VorbisStream();
    ~VorbisStream() override;
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    /// Reads the headers of the file's Vorbis stream. False with `error` empty when there
    /// is none, with `error` set when its headers are broken.
    bool Open(std::shared_ptr<const std::string> bytes, std::string& error);
    int rate() const override;
    int channels() const override;
    /// A stream cut short gives the sound up to the cut; a broken packet is skipped.
    size_t Read(float* out, size_t frames) override;
    /// Frames the last page of the stream gives; -1 when no page gives a position.
    int64_t lengthFrames() const;
    /// Ends the sound after this many frames.
    void Limit(int64_t frames);

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace engine
