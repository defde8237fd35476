#pragma once

#include <cstddef>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/video/TheoraDecoder.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

/// Opens `bytes` as a clip: a failure must give its reason, and a sound track that opens
/// holds whole frames. False when the clip did not open.
inline bool OpenClipChecked(engine::TheoraDecoder& decoder, const std::string& bytes) {
    std::string error;
    if (!decoder.OpenBytes(bytes, error)) {
        if (error.empty()) Fail("a clip failed without a reason");
        return false;
    }
    if (const auto& sound = decoder.sound()) {
        if (sound->channels < 1 || sound->rate < 1 ||
            sound->samples.size() % static_cast<size_t>(sound->channels) != 0)
            Fail("a sound track with a part frame");
    }
    return true;
}

/// Decodes up to `most` pictures, each of the size the headers give.
inline void DecodeFramesChecked(engine::TheoraDecoder& decoder, int most) {
    engine::Texture frame;
    for (int n = 0; n < most && decoder.NextFrame(frame); ++n) {
        if (frame.width != decoder.width() || frame.height != decoder.height() ||
            frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height * 4)
            Fail("a picture of another size than the headers say");
    }
}

}  // namespace fuzz
