#pragma once

#include <memory>
#include <string>

namespace engine {

struct Texture;

/// Decodes the Theora video of an Ogg file, frame by frame, into an RGBA texture.
class TheoraDecoder {
public:
    TheoraDecoder();
    ~TheoraDecoder();
    TheoraDecoder(const TheoraDecoder&) = delete;
    TheoraDecoder& operator=(const TheoraDecoder&) = delete;

    /// Reads the file and its headers; false with `error` set when it holds no Theora video.
    bool Open(const std::string& file, std::string& error);
    /// Decodes the next frame into `into` (resized to the picture); false at the end.
    bool NextFrame(Texture& into);
    /// Starts again from the first frame.
    void Rewind();

    int width() const;
    int height() const;
    double framesPerSecond() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace engine
