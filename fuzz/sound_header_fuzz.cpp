// A sound file's header: any bytes are refused with a reason or give a shape a mixer can
// play (1 to 8 channels, a rate, a length that is a number).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/SoundHeader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::SoundHeader header;
    std::string error;
    // The tail is the file's last bytes, where an Ogg length is read.
    const std::string_view tail = bytes.substr(size > 4096 ? size - 4096 : 0);
    if (!engine::SoundHeader::Read(bytes, tail, header, error)) {
        if (error.empty()) fuzz::Fail("a sound refused without a reason");
        return 0;
    }
    if (header.channels < 1 || header.channels > 8 || header.rate < 1)
        fuzz::Fail("a header a mixer would divide by");
    if (std::isnan(header.seconds) || (header.seconds < 0 && header.seconds != -1))
        fuzz::Fail("a length that is no length");
    return 0;
}
