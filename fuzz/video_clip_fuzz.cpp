// A video clip: any bytes open or fail with a reason; what opens decodes to its end, with
// pictures of the size its headers give and a sound track that holds whole frames.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/video/TheoraDecoder.h"
#include "fuzz/ClipChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::TheoraDecoder decoder;
    if (!fuzz::OpenClipChecked(decoder, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    fuzz::DecodeFramesChecked(decoder, 2000);
    return 0;
}
