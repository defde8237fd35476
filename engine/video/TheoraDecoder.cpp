#include "engine/video/TheoraDecoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/Package.h"
#include "engine/render/Texture.h"

namespace engine {

struct TheoraDecoder::State {
    std::string bytes;  // the whole file: clips are short
    size_t fed = 0;
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    bool streamOpen = false;
    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;

    State() {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~State() { Close(); }

    void Close() {
        if (decoder) th_decode_free(decoder);
        decoder = nullptr;
        if (setup) th_setup_free(setup);
        setup = nullptr;
        if (streamOpen) ogg_stream_clear(&stream);
        streamOpen = false;
        ogg_sync_clear(&sync);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }

    // The next page of the file; false at its end.
    bool Page(ogg_page& page) {
        while (ogg_sync_pageout(&sync, &page) != 1) {
            if (fed >= bytes.size()) return false;
            const size_t n = std::min<size_t>(4096, bytes.size() - fed);
            char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
            std::memcpy(buffer, bytes.data() + fed, n);
            ogg_sync_wrote(&sync, static_cast<long>(n));
            fed += n;
        }
        return true;
    }

    // The next packet of the Theora stream; false at the end of the file.
    bool Packet(ogg_packet& packet) {
        while (ogg_stream_packetout(&stream, &packet) != 1) {
            ogg_page page;
            if (!Page(page)) return false;
            if (ogg_page_serialno(&page) == stream.serialno) ogg_stream_pagein(&stream, &page);
        }
        return true;
    }

    bool Start(std::string& error) {
        ogg_page page;
        // Beginning-of-stream pages come first; the Theora one is the stream to follow.
        while (!streamOpen && Page(page)) {
            if (!ogg_page_bos(&page)) break;
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            ogg_packet packet;
            if (ogg_stream_packetpeek(&test, &packet) == 1 &&
                th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
                ogg_stream_packetout(&test, &packet);
                stream = test;
                streamOpen = true;
            } else {
                ogg_stream_clear(&test);
            }
        }
        if (!streamOpen) {
            error = "no Theora video in it";
            return false;
        }
        for (;;) {
            ogg_packet packet;
            const int peek = ogg_stream_packetpeek(&stream, &packet);
            if (peek == 0) {
                if (!Page(page)) break;
                if (ogg_page_serialno(&page) == stream.serialno) ogg_stream_pagein(&stream, &page);
                continue;
            }
            if (peek < 0) continue;
            const int r = th_decode_headerin(&info, &comment, &setup, &packet);
            if (r < 0) {
                error = "broken Theora headers";
                return false;
            }
            if (r == 0) break;  // the first frame: it stays in the stream
            ogg_stream_packetout(&stream, &packet);
        }
        decoder = setup ? th_decode_alloc(&info, setup) : nullptr;
        if (!decoder || info.pic_width == 0 || info.pic_height == 0) {
            error = "incomplete Theora headers";
            return false;
        }
        return true;
    }
};

TheoraDecoder::TheoraDecoder() = default;
TheoraDecoder::~TheoraDecoder() = default;

bool TheoraDecoder::Open(const std::string& file, std::string& error) {
    m = std::make_unique<State>();
    auto bytes = ReadFileBytes(file);
    if (!bytes) {
        error = "cannot read " + file;
        m.reset();
        return false;
    }
    m->bytes = std::move(*bytes);
    if (!m->Start(error)) {
        m.reset();
        return false;
    }
    return true;
}

void TheoraDecoder::Rewind() {
    if (!m) return;
    std::string bytes = std::move(m->bytes);
    std::string error;
    m = std::make_unique<State>();
    m->bytes = std::move(bytes);
    if (!m->Start(error)) m.reset();
}

int TheoraDecoder::width() const {
    return m ? static_cast<int>(m->info.pic_width) : 0;
}
int TheoraDecoder::height() const {
    return m ? static_cast<int>(m->info.pic_height) : 0;
}
double TheoraDecoder::framesPerSecond() const {
    if (!m || m->info.fps_denominator == 0) return 0;
    return static_cast<double>(m->info.fps_numerator) / m->info.fps_denominator;
}

bool TheoraDecoder::NextFrame(Texture& into) {
    if (!m) return false;
    ogg_packet packet;
    for (;;) {
        if (!m->Packet(packet)) return false;
        ogg_int64_t granule = 0;
        const int r = th_decode_packetin(m->decoder, &packet, &granule);
        if (r == 0) break;
        if (r == TH_DUPFRAME) return true;  // the picture stays as it is
    }
    th_ycbcr_buffer planes;
    th_decode_ycbcr_out(m->decoder, planes);
    const th_info& info = m->info;
    const int w = static_cast<int>(info.pic_width), h = static_cast<int>(info.pic_height);
    const int sx = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int sy = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    into.width = w;
    into.height = h;
    into.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    for (int y = 0; y < h; ++y) {
        const int py = y + static_cast<int>(info.pic_y);
        const uint8_t* yr = planes[0].data + py * planes[0].stride;
        const uint8_t* ur = planes[1].data + (py >> sy) * planes[1].stride;
        const uint8_t* vr = planes[2].data + (py >> sy) * planes[2].stride;
        // Pictures run top to bottom, textures bottom to top.
        uint8_t* out =
            into.pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const int px = x + static_cast<int>(info.pic_x);
            // BT.601 studio range, in fixed point.
            const int c = 298 * (yr[px] - 16);
            const int d = ur[px >> sx] - 128;
            const int e = vr[px >> sx] - 128;
            out[0] = clamp((c + 409 * e + 128) >> 8);
            out[1] = clamp((c - 100 * d - 208 * e + 128) >> 8);
            out[2] = clamp((c + 516 * d + 128) >> 8);
            out[3] = 255;
            out += 4;
        }
    }
    ++into.revision;
    return true;
}

}  // namespace engine
