// A video clip: any bytes open or fail with a reason; what opens decodes to its end, with
// pictures of the size its headers give and a sound track that holds whole frames.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/video/TheoraDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::TheoraDecoder decoder;
    std::string error;
    if (!decoder.OpenBytes(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty()) fuzz::Fail("a clip failed without a reason");
        return 0;
    }
    if (const auto& sound = decoder.sound()) {
        if (sound->channels < 1 || sound->rate < 1 ||
            sound->samples.size() % static_cast<size_t>(sound->channels) != 0)
            fuzz::Fail("a sound track with a part frame");
    }
    engine::Texture frame;
    for (int n = 0; n < 2000 && decoder.NextFrame(frame); ++n) {
        if (frame.width != decoder.width() || frame.height != decoder.height() ||
            frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height * 4)
            fuzz::Fail("a picture of another size than the headers say");
    }
    return 0;
}
