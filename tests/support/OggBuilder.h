#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

/// One packet of an Ogg stream.
struct OggPacket {
    int serial = 0;
    std::string data;
    int64_t granule = -1;
};

/// The packets of an Ogg file in the order its pages hold them (streams interleaved).
inline std::vector<OggPacket> ReadOggPackets(const std::string& bytes) {
    std::vector<OggPacket> packets;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::map<int, ogg_stream_state> streams;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        const int serial = ogg_page_serialno(&page);
        auto [it, added] = streams.try_emplace(serial);
        if (added) ogg_stream_init(&it->second, serial);
        ogg_stream_pagein(&it->second, &page);
        ogg_packet p;
        while (ogg_stream_packetout(&it->second, &p) == 1)
            packets.push_back({serial,
                               std::string(reinterpret_cast<const char*>(p.packet), p.bytes),
                               p.granulepos});
    }
    for (auto& [serial, stream] : streams)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return packets;
}

/// An Ogg file of `packets` with right checksums: each stream's first packet alone on its
/// first page, every stream's last packet ending it. Pages come out as libogg fills them,
/// so a fuzzed packet reaches the decoder instead of failing the page checks.
inline std::string WriteOggPackets(const std::vector<OggPacket>& packets) {
    std::string out;
    std::map<int, ogg_stream_state> streams;
    std::map<int, size_t> last;
    for (size_t i = 0; i < packets.size(); ++i)
        last[packets[i].serial] = i;
    const auto emit = [&](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header),
                   static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    std::map<int, int64_t> numbers;
    for (size_t i = 0; i < packets.size(); ++i) {
        const OggPacket& in = packets[i];
        auto [it, first] = streams.try_emplace(in.serial);
        if (first) ogg_stream_init(&it->second, in.serial);
        ogg_packet p{};
        p.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(in.data.data()));
        p.bytes = static_cast<long>(in.data.size());
        p.b_o_s = first ? 1 : 0;
        p.e_o_s = last[in.serial] == i ? 1 : 0;
        p.granulepos = in.granule;
        p.packetno = numbers[in.serial]++;
        ogg_stream_packetin(&it->second, &p);
        ogg_page page;
        if (first) {
            while (ogg_stream_flush(&it->second, &page))
                emit(page);
        } else {
            while (ogg_stream_pageout(&it->second, &page))
                emit(page);
        }
    }
    for (auto& [serial, stream] : streams) {
        ogg_page page;
        while (ogg_stream_flush(&stream, &page))
            emit(page);
        ogg_stream_clear(&stream);
    }
    return out;
}

}  // namespace testing_support
