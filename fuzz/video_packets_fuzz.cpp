// A video clip from fuzzed packets inside valid Ogg pages: the input is a list of packets,
// each [stream: 1 byte, even Theora, odd Vorbis][length: 2 bytes, little-endian][bytes],
// muxed with right checksums so that every packet reaches the decoders. What opens
// decodes a few pictures of the size its headers give, and its sound reads in range.
// The seed holds the packets of a 48 x 32 clip made by tools/video/make_clip.cpp.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/PackageSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/video/TheoraDecoder.h"
#include "fuzz/ClipChecks.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/OggBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool limited = [] {
        engine::Log::Subscribe([](const engine::LogMessage&) {});  // not to stderr
        // Small pictures and sound keep each input to a fraction of a millisecond.
        engine::MediaLimits limits;
        limits.clipPixels = 64 * 64;  // the seed is 48 x 32
        limits.textureSide = 512;
        limits.soundSeconds = 1;
        engine::PackageSettings::SetMediaLimits(limits);
        return true;
    }();
    (void)limited;
    std::vector<testing_support::OggPacket> packets;
    for (size_t at = 0; at + 3 <= size && packets.size() < 64;) {
        const int serial = data[at] & 1 ? 2 : 1;
        const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        packets.push_back(
            {serial, std::string(reinterpret_cast<const char*>(data + at + 3), length), -1});
        at += 3 + length;
    }
    if (packets.empty()) return 0;
    engine::TheoraDecoder decoder;
    if (!fuzz::OpenClipChecked(decoder, testing_support::WriteOggPackets(packets))) return 0;
    if (auto stream = decoder.OpenSoundStream()) {
        std::vector<float> block(static_cast<size_t>(stream->channels()) * 256);
        for (int n = 0; n < 4 && stream->Read(block.data(), 256) > 0; ++n)
            for (float f : block)
                if (!(std::fabs(f) <= 1)) fuzz::Fail("a streamed sample out of range");
    }
    fuzz::DecodeFramesChecked(decoder, 4);
    return 0;
}
