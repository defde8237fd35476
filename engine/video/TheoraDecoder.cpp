/*
 * Turns an Ogg clip held in memory into RGBA pictures and a sound track. Opening builds a State
 * over the shared bytes, whose Start reads pages up to the last Theora header and leaves the first
 * frame packet queued; NextFrame then pulls packets from there and converts each picture. The
 * sound is read through separate Vorbis streams over the same bytes, so pictures and sound keep
 * independent positions. Going back means building a fresh State, and with no clip open the
 * accessors answer zero, null or empty.
 */
#include "engine/video/TheoraDecoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/audio/Audio.h"
#include "engine/audio/OggPages.h"
#include "engine/audio/VorbisStream.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Tracks up to this many samples (20 s of 44.1 kHz stereo, 7 MB) are decoded whole as the
// clip opens; longer ones are decoded as they play.
constexpr int64_t kWholeSamples = 20 * 44100 * 2;

}  // namespace

// When the stream does not open, `into` is left untouched; otherwise its earlier samples are
// replaced.
bool DecodeVorbisTrack(std::shared_ptr<const std::string> bytes, AudioSamples& into,
                       std::string& error, int64_t maxFrames) {
    VorbisStream stream;
    if (!stream.Open(std::move(bytes), error)) return false;
    stream.Limit(maxFrames);
    into.rate = stream.rate();
    into.channels = stream.channels();
    into.samples.clear();
    constexpr size_t kStep = 4096;
    const auto channels = static_cast<size_t>(into.channels);
    // The vector grows by a full step, then is trimmed to what was read, and a short read ends the
    // loop. A stereo track of 10000 frames reads 4096, 4096 and 1808, leaving 20000 samples.
    for (size_t got = kStep; got == kStep;) {
        const size_t at = into.samples.size();
        into.samples.resize(at + kStep * channels);
        got = stream.Read(into.samples.data() + at, kStep);
        into.samples.resize(at + got * channels);
    }
    return true;
}

// Owns the C library handles of one pass through the clip, hence no copying: two owners would free
// them twice.
struct TheoraDecoder::State {
    std::shared_ptr<const std::string> bytes;  // the whole file, shared with its sound stream
    // Built from the string that `bytes` owns, so `bytes` must stay declared above it: members are
    // initialised in declaration order.
    OggPages reader{*bytes};
    ogg_stream_state stream{};
    // Tells the destructor whether `stream` was ever initialised and has to be cleared.
    bool streamOpen = false;
    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    std::shared_ptr<const AudioSamples> sound;
    bool streamed = false;  // the track is long: decoded as it plays
    double soundSeconds = 0;
    std::string soundError;

    explicit State(std::shared_ptr<const std::string> b) : bytes(std::move(b)) {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    // Also runs after a Start that failed halfway, so the decoder, setup and stream are each
    // released only if they were obtained.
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
            // Pages of other streams, such as the sound, are passed over by their serial number.
            if (ogg_page_serialno(&page) == stream.serialno) ogg_stream_pagein(&stream, &page);
        }
        return true;
    }

    // Finds the Theora stream, parses its headers and allocates the decoder. On false the State is
    // only fit to be destroyed, which its callers do.
    bool Start(std::string& error) {
        ogg_page page;
        // Beginning-of-stream pages come first; the Theora one is the stream to follow.
        while (!streamOpen && Page(page)) {
            if (!ogg_page_bos(&page)) break;
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            ogg_packet packet;
            // Each candidate stream gets a trial: its first packet counts as Theora only if the
            // library accepts it as a header.
            if (ogg_stream_packetpeek(&test, &packet) == 1 &&
                th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
                ogg_stream_packetout(&test, &packet);
                // A plain struct copy hands the buffers of `test` to `stream`, so `test` must not
                // be cleared on this branch.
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
            // Zero means more page data is needed. If the file ends here, the check after the loop
            // decides: a clip with complete headers and no frames still opens.
            if (peek == 0) {
                if (!Page(page)) break;
                if (ogg_page_serialno(&page) == stream.serialno) ogg_stream_pagein(&stream, &page);
                continue;
            }
            // libogg steps past a gap as it reports it, so asking again makes progress.
            if (peek < 0) continue;
            const int r = th_decode_headerin(&info, &comment, &setup, &packet);
            if (r < 0) {
                error = "broken Theora headers";
                return false;
            }
            if (r == 0) break;  // the first frame: it stays in the stream
            ogg_stream_packetout(&stream, &packet);
        }
        // The setup data arrives with the last header, so a null `setup` means the headers were
        // cut short.
        if (!setup || info.pic_width == 0 || info.pic_height == 0) {
            error = "incomplete Theora headers";
            return false;
        }
        // The decoder allocates frames of the coded size: refused before it does.
        const long long pixels = static_cast<long long>(info.frame_width) * info.frame_height;
        const MediaLimits& limits = PackageSettings::mediaLimits();
        // The area is measured on the coded frame, the side on the visible picture, which is what
        // becomes the texture.
        if (pixels > limits.clipPixels ||
            static_cast<int>(std::max(info.pic_width, info.pic_height)) > limits.textureSide) {
            error = "pictures of " + std::to_string(info.frame_width) + " x " +
                    std::to_string(info.frame_height) + ", more than the limit of " +
                    std::to_string(limits.clipPixels) + " pixels or " +
                    std::to_string(limits.textureSide) + " a side";
            return false;
        }
        decoder = th_decode_alloc(&info, setup);
        if (!decoder) {
            error = "incomplete Theora headers";
            return false;
        }
        return true;
    }
};

// Constructor and destructor are defined here because the unique_ptr needs the complete State to
// delete it.
TheoraDecoder::TheoraDecoder() = default;
TheoraDecoder::~TheoraDecoder() = default;

bool TheoraDecoder::Open(const std::string& file, std::string& error,
                         const std::string& soundName) {
    auto bytes = ReadFileBytes(file);
    if (!bytes) {
        m.reset();
        error = "cannot read " + file;
        return false;
    }
    return OpenBytes(std::move(*bytes), error, soundName);
}

// Replaces any clip already open, even when the new one fails. Only the video decides the result;
// sound trouble ends up in `soundError`.
bool TheoraDecoder::OpenBytes(std::string bytes, std::string& error, const std::string& soundName) {
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    m = std::make_unique<State>(shared);
    if (!m->Start(error)) {
        m.reset();
        return false;
    }
    VorbisStream track;
    if (!track.Open(shared, m->soundError)) return true;
    // Cut at the package's sound limit: a last page may claim any length.
    const auto limit =
        static_cast<int64_t>(PackageSettings::mediaLimits().soundSeconds * track.rate());
    // A negative length means the track does not tell how long it is; such a track is streamed.
    const int64_t length = track.lengthFrames() < 0 ? -1 : std::min(track.lengthFrames(), limit);
    // The limit counts samples over all channels: 1764000 / 2 gives 882000 frames for stereo, 20 s
    // at 44.1 kHz, while mono may have 1764000 frames, 40 s.
    if (length >= 0 && length <= kWholeSamples / track.channels()) {
        auto sound = std::make_shared<AudioSamples>();
        sound->name = soundName;
        // A track that fails or yields no frames is not kept, and with `streamed` still false the
        // clip counts as silent.
        if (DecodeVorbisTrack(shared, *sound, m->soundError, length) && sound->frames() > 0)
            m->sound = std::move(sound);
        return true;
    }
    m->streamed = true;
    // For an unknown length the package's limit stands in, and OpenSoundStream cuts its streams at
    // the same point.
    m->soundSeconds = static_cast<double>(length < 0 ? limit : length) / track.rate();
    return true;
}

// Parses the headers again over the same bytes and carries the sound results across. If that
// fails, the decoder is left as if no clip were open.
void TheoraDecoder::Rewind() {
    if (!m) return;
    auto old = std::move(m);
    std::string error;
    m = std::make_unique<State>(old->bytes);
    if (!m->Start(error)) {
        m.reset();
        return;
    }
    m->sound = std::move(old->sound);  // decoded once, as the clip opened
    m->streamed = old->streamed;
    m->soundSeconds = old->soundSeconds;
    m->soundError = std::move(old->soundError);
}

bool TheoraDecoder::hasSound() const {
    return m && (m->sound || m->streamed);
}

double TheoraDecoder::soundSeconds() const {
    if (!m) return 0;
    return m->sound ? m->sound->seconds() : m->soundSeconds;
}

std::unique_ptr<AudioStream> TheoraDecoder::OpenSoundStream() const {
    if (!m || !m->streamed) return nullptr;
    auto stream = std::make_unique<VorbisStream>();
    std::string error;
    if (!stream->Open(m->bytes, error)) return nullptr;
    stream->Limit(static_cast<int64_t>(m->soundSeconds * stream->rate()));
    return stream;
}

const std::shared_ptr<const AudioSamples>& TheoraDecoder::sound() const {
    // The function returns a reference, so the null answer needs an object that outlives the call.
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
    // Zero tells the caller that the rate is unknown; VideoPlayer then shows one picture per
    // update.
    if (!m || m->info.fps_denominator == 0) return 0;
    return static_cast<double>(m->info.fps_numerator) / m->info.fps_denominator;
}

// A packet the decoder refuses is skipped in favour of the next one, so false comes only at the
// end of the file or with no clip open.
bool TheoraDecoder::NextFrame(Texture& into) {
    if (!m) return false;
    ogg_packet packet;
    for (;;) {
        if (!m->Packet(packet)) return false;
        ogg_int64_t granule = 0;
        const int r = th_decode_packetin(m->decoder, &packet, &granule);
        if (r == 0) break;
        // A repeated picture still counts as a frame, which keeps the caller's frame count in step
        // with time. `revision` stays put because the pixels do not change.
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
    // Shifts from a luma position to its chroma sample: 4:2:0 halves both directions, 4:2:2 only
    // the horizontal, 4:4:4 neither. In 4:2:0, pixel (5, 3) uses chroma (2, 1).
    const int sx = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int sy = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    into.width = w;
    into.height = h;
    into.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    for (int y = 0; y < h; ++y) {
        // The visible picture is a window into the coded frame. Its offset is added before the
        // chroma shift, so that odd offsets still pick the matching sample.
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
            // Factors are scaled by 256, and 128 rounds before the shift. With neutral chroma,
            // luma 235 gives (298 * 219 + 128) >> 8 = 255, and luma 255 gives 278, which the clamp
            // brings back to 255.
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
