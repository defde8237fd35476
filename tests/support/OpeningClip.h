#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/OggBuilder.h"
#include "support/OpeningClip.h"

namespace testing_support {

/// The default package's opening clip.
inline std::string OpeningClip() {
    std::ifstream in(std::string(GREENHEX_SOURCE_DIR) + "/content/Video/Opening.ogv",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The opening clip's pictures with a sound track of 400000 one-byte packets whose last
/// page claims an hour: it once decoded whole as the clip opened (2 GB).
inline std::string OpeningWithLongTrack() {
    const auto original = ReadOggPackets(OpeningClip());
    int vorbis = -1;
    for (const OggPacket& p : original)
        if (p.data.compare(0, 7, "\x01vorbis") == 0) vorbis = p.serial;
    std::vector<OggPacket> packets;
    int headers = 0;
    for (const OggPacket& p : original)
        if (p.serial != vorbis || headers++ < 3) packets.push_back(p);
    for (int i = 0; i < 400000; ++i)
        packets.push_back({vorbis, std::string(1, '\0'), i == 399999 ? 3600LL * 44100 : -1});
    return WriteOggPackets(packets);
}

}  // namespace testing_support
