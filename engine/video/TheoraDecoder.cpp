/*
 * Decodes an Ogg file held in memory: the Theora stream into RGBA pictures, one per request, and
 * the Vorbis stream into samples, all at once. OpenBytes stores the bytes in a State, lets Start
 * find the video stream and read its headers, then decodes the sound through a second PageReader.
 * NextFrame pulls packets until it has a picture for the texture. Rewind starts a fresh State on
 * the same bytes and carries the sound over. When opening or rewinding fails there is no State,
 * and the getters answer zero or empty.
 */
#include "engine/video/TheoraDecoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/Package.h"
#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Feeds the pages of an Ogg file held in memory, in file order.
struct PageReader {
    // A reference, so the string must outlive the reader; it may still be filled after
    // construction, as long as that happens before the first Next.
    const std::string& bytes;
    size_t fed = 0;
    ogg_sync_state sync{};

    explicit PageReader(const std::string& b) : bytes(b) { ogg_sync_init(&sync); }
    ~PageReader() { ogg_sync_clear(&sync); }
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // The next page; false at the end of the file.
    bool Next(ogg_page& page) {
        while (ogg_sync_pageout(&sync, &page) != 1) {
            if (fed >= bytes.size()) return false;
            // Feeds at most 4096 bytes at a time: a file of 10000 goes in as 4096, 4096 and 1808.
            const size_t n = std::min<size_t>(4096, bytes.size() - fed);
            char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
            std::memcpy(buffer, bytes.data() + fed, n);
            ogg_sync_wrote(&sync, static_cast<long>(n));
            fed += n;
        }
        return true;
    }
};

// Vorbis decoding state, torn down in the reverse order of its set-up.
struct VorbisState {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    // Set once the matching init has run, so that an early return clears only what was set up.
    bool dspOpen = false, blockOpen = false;

    VorbisState() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisState() {
        if (blockOpen) vorbis_block_clear(&block);
        if (dspOpen) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisState(const VorbisState&) = delete;
    VorbisState& operator=(const VorbisState&) = delete;
};

}  // namespace

// Returns false with an empty `error` when no Vorbis track is found, and false with a message when
// its headers are unusable. `into` is not touched until the headers have passed.
bool DecodeVorbisTrack(const std::string& bytes, AudioSamples& into, std::string& error) {
    error.clear();
    PageReader reader(bytes);
    VorbisState v;
    ogg_stream_state stream;
    bool found = false;
    ogg_page page;
    // Beginning-of-stream pages come first; the one whose first packet is a Vorbis
    // identification header is the track.
    while (!found && reader.Next(page)) {
        if (!ogg_page_bos(&page)) break;
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        // Peeking leaves the identification header in the stream, where the header loop below
        // takes it as the first of its three packets.
        if (ogg_stream_packetpeek(&stream, &packet) == 1 && vorbis_synthesis_idheader(&packet))
            found = true;
        else
            ogg_stream_clear(&stream);
    }
    if (!found) return false;
    // From here on the stream is open, and this clears it on whichever return is taken.
    struct Closer {
        ogg_stream_state& s;
        ~Closer() { ogg_stream_clear(&s); }
    } closer{stream};
    const auto pageIn = [&] {
        // The page already read belongs to whichever stream; ours takes its own.
        if (ogg_page_serialno(&page) == stream.serialno) ogg_stream_pagein(&stream, &page);
    };
    const auto packetOut = [&](ogg_packet& packet) {
        for (;;) {
            const int r = ogg_stream_packetout(&stream, &packet);
            if (r == 1) return true;
            if (r < 0) continue;  // a gap: the packets after it still decode
            if (!reader.Next(page)) return false;
            pageIn();
        }
    };
    if (!ogg_page_bos(&page)) pageIn();  // the page that ended the search
    for (int n = 0; n < 3; ++n) {
        ogg_packet packet;
        if (!packetOut(packet)) {
            error = "incomplete Vorbis headers";
            return false;
        }
        if (vorbis_synthesis_headerin(&v.info, &v.comment, &packet) != 0) {
            error = "broken Vorbis headers";
            return false;
        }
    }
    // The ranges are tested first, so the decoder is set up only for 1 to 8 channels and a
    // positive rate.
    if (v.info.channels < 1 || v.info.channels > 8 || v.info.rate < 1 ||
        vorbis_synthesis_init(&v.dsp, &v.info) != 0) {
        error = "broken Vorbis headers";
        return false;
    }
    v.dspOpen = true;
    vorbis_block_init(&v.dsp, &v.block);
    v.blockOpen = true;

    const int channels = v.info.channels;
    into.rate = static_cast<int>(v.info.rate);
    into.channels = channels;
    into.samples.clear();
    ogg_packet packet;
    while (packetOut(packet)) {
        if (vorbis_synthesis(&v.block, &packet) != 0) continue;  // a broken packet is skipped
        vorbis_synthesis_blockin(&v.dsp, &v.block);
        float** pcm = nullptr;
        int n;
        while ((n = vorbis_synthesis_pcmout(&v.dsp, &pcm)) > 0) {
            // The decoder gives one array per channel; the samples are stored interleaved, so
            // stereo becomes left 0, right 0, left 1, right 1. Decoded values can overshoot the
            // range, hence the clamp.
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    into.samples.push_back(std::clamp(pcm[c][i], -1.0f, 1.0f));
            // Marks the n frames as used; without it pcmout would hand out the same ones again and
            // the loop would not end.
            vorbis_synthesis_read(&v.dsp, n);
        }
        // The last page's position says where the sound ends inside the last block.
        if (packet.e_o_s && packet.granulepos >= 0) {
            // The position counts frames, not single samples: 1000 in stereo means 2000 values, so
            // 2048 decoded ones lose the last 48. A track that came out shorter is not padded.
            const size_t end = static_cast<size_t>(packet.granulepos) * channels;
            if (end < into.samples.size()) into.samples.resize(end);
            break;
        }
    }
    return true;
}

struct TheoraDecoder::State {
    // Declared before `reader`, which binds to it, so it is built first and destroyed last.
    std::string bytes;  // the whole file: clips are short
    PageReader reader{bytes};
    ogg_stream_state stream{};
    bool streamOpen = false;
    th_info info{};
    th_comment comment{};
    // Allocated by the header calls in Start and owned here; the decoder does not take it over.
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    std::shared_ptr<const AudioSamples> sound;
    std::string soundError;

    State() {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~State() {
        if (decoder) th_decode_free(decoder);
        if (setup) th_setup_free(setup);
        if (streamOpen) ogg_stream_clear(&stream);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    bool Page(ogg_page& page) { return reader.Next(page); }

    // The next packet of the Theora stream; false at the end of the file.
    bool Packet(ogg_packet& packet) {
        while (ogg_stream_packetout(&stream, &packet) != 1) {
            ogg_page page;
            if (!Page(page)) return false;
            // Pages of other streams, the sound's among them, are read past and dropped, which is
            // why the sound needs a reader of its own.
            if (ogg_page_serialno(&page) == stream.serialno) ogg_stream_pagein(&stream, &page);
        }
        return true;
    }

    bool Start(std::string& error) {
        ogg_page page;
        // Beginning-of-stream pages come first; the Theora one is the stream to follow.
        while (!streamOpen && Page(page)) {
            if (!ogg_page_bos(&page)) break;
            // A trial stream: whether it carries Theora shows only once its first packet is
            // parsed.
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            ogg_packet packet;
            if (ogg_stream_packetpeek(&test, &packet) == 1 &&
                th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
                // That header is already parsed, so it is taken out, or the loop below would parse
                // it a second time. The copy then hands the trial stream's buffers to `stream`;
                // `test` must not be cleared after it.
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
            // Peeks first and removes a packet only once it proves to be a header, so the first
            // frame is still there for NextFrame.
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
        // `setup` is still null when the file ended before the setup header.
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

bool TheoraDecoder::Open(const std::string& file, std::string& error,
                         const std::string& soundName) {
    auto bytes = ReadFileBytes(file);
    if (!bytes) {
        // A failed open also closes the clip that was open before.
        m.reset();
        error = "cannot read " + file;
        return false;
    }
    return OpenBytes(std::move(*bytes), error, soundName);
}

bool TheoraDecoder::OpenBytes(std::string bytes, std::string& error, const std::string& soundName) {
    m = std::make_unique<State>();
    // Must come before Start, which reads these bytes through the reader's reference.
    m->bytes = std::move(bytes);
    if (!m->Start(error)) {
        m.reset();
        return false;
    }
    auto sound = std::make_shared<AudioSamples>();
    sound->name = soundName;
    // Sound is optional: a missing, broken or empty track leaves `sound` null and the video still
    // opens. Only broken headers leave a message in `soundError`.
    if (DecodeVorbisTrack(m->bytes, *sound, m->soundError) && sound->frames() > 0)
        m->sound = std::move(sound);
    return true;
}

void TheoraDecoder::Rewind() {
    if (!m) return;
    // Moved out first, because replacing `m` destroys the old State and its contents.
    std::string bytes = std::move(m->bytes);
    auto sound = std::move(m->sound);
    std::string soundError = std::move(m->soundError);
    std::string error;
    m = std::make_unique<State>();
    m->bytes = std::move(bytes);
    if (!m->Start(error)) {
        m.reset();
        return;
    }
    m->sound = std::move(sound);  // decoded once, as the clip opened
    m->soundError = std::move(soundError);
}

// The reference points into the State, which Open and Rewind replace; copy the pointer to keep the
// sound beyond that.
const std::shared_ptr<const AudioSamples>& TheoraDecoder::sound() const {
    static const std::shared_ptr<const AudioSamples> kNone;
    return m ? m->sound : kNone;
}

const std::string& TheoraDecoder::soundError() const {
    static const std::string kNone;
    return m ? m->soundError : kNone;
}

int TheoraDecoder::width() const {
    return m ? static_cast<int>(m->info.pic_width) : 0;
}
int TheoraDecoder::height() const {
    return m ? static_cast<int>(m->info.pic_height) : 0;
}
double TheoraDecoder::framesPerSecond() const {
    if (!m || m->info.fps_denominator == 0) return 0;
    // The rate is a fraction: 30000 / 1001 gives about 29.97.
    return static_cast<double>(m->info.fps_numerator) / m->info.fps_denominator;
}

bool TheoraDecoder::NextFrame(Texture& into) {
    if (!m) return false;
    ogg_packet packet;
    // A packet that fails to decode is passed over and the next one tried; false means the end of
    // the file.
    for (;;) {
        if (!m->Packet(packet)) return false;
        ogg_int64_t granule = 0;
        const int r = th_decode_packetin(m->decoder, &packet, &granule);
        if (r == 0) break;
        // Returning early here also leaves `revision` alone, since no pixel changed.
        if (r == TH_DUPFRAME) {
            // The picture stays as it is, unless there is none yet.
            if (into.width == static_cast<int>(m->info.pic_width) &&
                into.height == static_cast<int>(m->info.pic_height) &&
                into.pixels.size() == static_cast<size_t>(into.width) * into.height * 4)
                return true;
            break;
        }
    }
    th_ycbcr_buffer planes;
    th_decode_ycbcr_out(m->decoder, planes);
    const th_info& info = m->info;
    const int w = static_cast<int>(info.pic_width), h = static_cast<int>(info.pic_height);
    // Shifts from picture to chroma coordinates: 4:4:4 halves neither axis, 4:2:2 only x, 4:2:0
    // both. In 4:2:0, pixel (5, 3) reads chroma sample (2, 1).
    const int sx = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int sy = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    into.width = w;
    into.height = h;
    into.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    for (int y = 0; y < h; ++y) {
        // The planes hold the whole coded frame, with the visible picture at (pic_x, pic_y). The
        // offset is added before the chroma shift, so an odd one still picks the right sample:
        // with pic_y 1 in 4:2:0, rows 0 and 1 use chroma rows 0 and 1.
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
            // The factors are scaled by 256, and 128 rounds before the shift. With neutral chroma,
            // luma 16 gives 0 and 235 gives (65262 + 128) >> 8 = 255; luma 255 would give 278,
            // hence the clamp.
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
