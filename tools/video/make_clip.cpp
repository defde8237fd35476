// Writes the default package's opening clip: a short Ogg video drawn from code, Theora
// pictures with a Vorbis sound track muxed in, so the clip can be made again on any
// machine with libtheora and libvorbis.
//
//     greenhex_make_clip OUT.ogv [SECONDS]
#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 180;            // the picture
// 180 is no multiple of 16, so the coded height rounds up to 12 x 16 = 192; 320 is already 20 x
// 16.
constexpr int kFrameWidth = 320, kFrameHeight = 192;  // Theora codes 16 x 16 blocks
constexpr int kFps = 15;
constexpr int kRate = 44100;  // the sound track: stereo
constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1; main scales them by 255 before the colour conversion.
struct Rgb {
    float r, g, b;
};

// Gives a at t = 0 and b at t = 1. t is not clamped here, so callers keep it in that range.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Dawn over the hex fields: the sky warms, the sun rises, the hills scroll by.
Rgb Pixel(int x, int y, float t) {
    // y grows downwards, so fy is 0 at the top edge. t runs from 0 to 1 over the clip.
    const float fx = static_cast<float>(x) / kWidth, fy = static_cast<float>(y) / kHeight;
    Rgb sky = Mix(Mix({0.16f, 0.22f, 0.45f}, {0.98f, 0.62f, 0.38f}, fy), {0.55f, 0.75f, 0.95f},
                  t * (1 - fy) * 0.8f);
    // sunY goes from 0.75 to 0.30, which is upwards on the screen.
    const float sunX = 0.7f, sunY = 0.75f - 0.45f * t;
    // Scaling x by the 16:9 shape measures both directions in picture heights, so the sun is
    // round.
    const float d = std::hypot((fx - sunX) * 16.0f / 9.0f, fy - sunY);
    // A solid disc up to 0.09, then a glow that starts at half strength, (0.2 - 0.09) / 0.11 *
    // 0.5, and reaches zero at 0.2.
    if (d < 0.09f)
        sky = Mix(sky, {1.0f, 0.93f, 0.6f}, 1.0f);
    else if (d < 0.2f)
        sky = Mix(sky, {1.0f, 0.85f, 0.55f}, (0.2f - d) / 0.11f * 0.5f);
    // The crest stays between 0.64 and 0.80 of the height. Pixels below it return early, so the
    // hills cover a low sun.
    const float hill = 0.72f + 0.05f * std::sin(fx * 9 + t * 2) + 0.03f * std::sin(fx * 23 - t);
    if (fy > hill) {
        // Rows of hexagon-like tiles catching the light.
        const float row = std::floor((fy - hill) * 40);
        // Each row is shifted by half a tile, as in brickwork.
        const float tile = std::fmod(fx * 24 + row * 0.5f + t, 1.0f);
        const float shade = 0.85f + 0.15f * std::fabs(tile - 0.5f) * 2;
        return Mix({0.32f * shade, 0.62f * shade, 0.28f * shade}, {0.18f, 0.35f, 0.2f},
                   std::min(1.0f, (fy - hill) * 2));
    }
    return sky;
}

unsigned char Byte(float v) {
    // Clamping comes before the conversion, so 300 becomes 255 instead of wrapping round.
    return static_cast<unsigned char>(std::lround(std::fmin(std::fmax(v, 0.0f), 255.0f)));
}

// The dawn chord: C major rising note by note, soft plucked tones spread from left to
// right, faded out over the last fifth of a second. Left and right interleaved.
std::vector<float> Chord(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    const int notes[] = {60, 64, 67, 72, 76};
    for (int n = 0; n < 5; ++n) {
        // Note numbers count semitones, with 69 at 440 Hz; 60 gives 440 * 2^(-9/12), about 261.6
        // Hz.
        const double freq = 440.0 * std::pow(2.0, (notes[n] - 69) / 12.0);
        const double pan = 0.2 + 0.15 * n;  // 0 left, 1 right
        // Notes enter a quarter second apart, the last at 1 s. One that would start after the end
        // is left out, as its loop never runs.
        const int start = static_cast<int>(n * 0.25 * kRate);
        for (int i = start; i < frames; ++i) {
            const double t = static_cast<double>(i - start) / kRate;
            // The 0.2 s rise from zero avoids a click at the start of the note; the exponential
            // then lets it die away.
            const double env = std::min(1.0, t / 0.2) * std::exp(-1.2 * t);
            double s = 0;
            const double harmonics[] = {1.0, 0.35, 0.12};
            for (int k = 0; k < 3; ++k)
                s += harmonics[k] * std::sin(2 * kPi * freq * (k + 1) * t);
            out[static_cast<size_t>(i) * 2] += static_cast<float>(env * s * (1 - pan));
            out[static_cast<size_t>(i) * 2 + 1] += static_cast<float>(env * s * pan);
        }
    }
    // The tiny starting value keeps the division below from dividing by zero when the sound is
    // silent.
    float peak = 1e-6f;
    for (float s : out)
        peak = std::max(peak, std::fabs(s));
    // A sound shorter than a fifth of a second fades over its whole length.
    const int fade = std::min(frames, kRate / 5);
    for (int i = 0; i < frames; ++i) {
        const float tail = i < frames - fade ? 1.0f : static_cast<float>(frames - i) / fade;
        out[static_cast<size_t>(i) * 2] *= 0.8f / peak * tail;
        out[static_cast<size_t>(i) * 2 + 1] *= 0.8f / peak * tail;
    }
    return out;
}

// A page of one stream and the time its last finished packet ends at.
struct Page {
    std::string bytes;
    double time;
};

// Without flush, libogg hands out a page only when it has gathered enough data; with flush,
// everything still waiting comes out, even as a short page.
void TakePages(ogg_stream_state& os, bool flush, std::vector<Page>& into, const auto& timeOf) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        // A granule position of -1 marks a page on which no packet ends. It takes the time of the
        // page before, so the times stay in order for the merge in main.
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        const double time =
            granule >= 0 ? timeOf(granule) : (into.empty() ? 0.0 : into.back().time);
        // The bytes are copied because ogg_page points into the stream's own buffers, which later
        // calls reuse.
        Page p{std::string(reinterpret_cast<const char*>(page.header),
                           static_cast<size_t>(page.header_len)) +
                   std::string(reinterpret_cast<const char*>(page.body),
                               static_cast<size_t>(page.body_len)),
               time};
        into.push_back(std::move(p));
    }
}

bool Write(FILE* out, const std::vector<Page>& pages) {
    for (const Page& p : pages)
        if (std::fwrite(p.bytes.data(), 1, p.bytes.size(), out) != p.bytes.size()) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: greenhex_make_clip OUT.ogv [SECONDS]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    // 2 s gives 30 frames. At least one frame is made, also when atof returns 0 for text that is
    // no number.
    const int frames = std::max(1, static_cast<int>(seconds * kFps));

    th_info info;
    th_info_init(&info);
    info.frame_width = kFrameWidth;
    info.frame_height = kFrameHeight;
    info.pic_width = kWidth;
    info.pic_height = kHeight;
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = kFps;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // With a target bitrate of 0 the quality, on a scale of 0 to 63, steers the encoder.
    info.quality = 48;
    info.target_bitrate = 0;
    th_enc_ctx* enc = th_encode_alloc(&info);
    if (!enc) {
        std::fprintf(stderr, "theora refuses the settings\n");
        return 1;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.2f) != 0) {
        std::fprintf(stderr, "vorbis refuses the settings\n");
        return 1;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);

    ogg_stream_state video, audio;
    // The serial numbers must differ, since they tell a player which stream a page belongs to.
    ogg_stream_init(&video, 0x67686578);  // "ghex"
    ogg_stream_init(&audio, 0x67686579);
    // Both conversions read encoder state, so pages must be taken before the encoders are freed at
    // the end.
    const auto videoTime = [&](ogg_int64_t g) { return th_granule_time(enc, g); };
    const auto audioTime = [&](ogg_int64_t g) { return vorbis_granule_time(&vd, g); };

    // Headers: both first packets alone on the opening pages, then the other headers,
    // each stream's data starting on a fresh page.
    std::vector<Page> head, videoPages, audioPages;
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    std::vector<Page> videoHead;
    // All Theora headers have to be fetched before the first picture goes in. The first is flushed
    // to a page of its own; the others wait in the stream.
    for (int n = 0; th_encode_flushheader(enc, &comment, &packet) > 0; ++n) {
        ogg_stream_packetin(&video, &packet);
        if (n == 0) TakePages(video, true, head, videoTime);
    }
    // Held aside so that the first Vorbis page can go ahead of them. The order in head becomes
    // Theora first, Vorbis first, Theora rest, Vorbis rest.
    TakePages(video, true, videoHead, videoTime);
    ogg_packet id, vcomment, code;
    vorbis_analysis_headerout(&vd, &vc, &id, &vcomment, &code);
    ogg_stream_packetin(&audio, &id);
    TakePages(audio, true, head, audioTime);
    ogg_stream_packetin(&audio, &vcomment);
    ogg_stream_packetin(&audio, &code);
    head.insert(head.end(), videoHead.begin(), videoHead.end());
    TakePages(audio, true, head, audioTime);

    // In 4:2:0 each chroma plane has half the width and half the height, a quarter of the samples.
    std::vector<unsigned char> y(kFrameWidth * kFrameHeight), u(kFrameWidth * kFrameHeight / 4),
        v(kFrameWidth * kFrameHeight / 4);
    bool ok = true;
    for (int f = 0; f < frames && ok; ++f) {
        // The last frame reaches exactly 1; a single frame takes 0 and avoids dividing by zero.
        const float t = frames > 1 ? static_cast<float>(f) / (frames - 1) : 0;
        for (int py = 0; py < kFrameHeight; ++py)
            for (int px = 0; px < kFrameWidth; ++px) {
                // Rows 180 to 191 lie outside the picture and repeat row 179, which spares the
                // encoder a hard edge.
                const Rgb c = Pixel(px, std::min(py, kHeight - 1), t);
                const float r = c.r * 255, g = c.g * 255, b = c.b * 255;
                // Video range: black gives 16 and white 16 + 0.859 * 255, about 235.
                y[py * kFrameWidth + px] = Byte(16 + 0.257f * r + 0.504f * g + 0.098f * b);
                // Chroma comes from the top left pixel of each 2 x 2 block, without averaging.
                // Pixel (2, 4) fills index 2 * 160 + 1 = 321.
                if (px % 2 == 0 && py % 2 == 0) {
                    const int i = (py / 2) * (kFrameWidth / 2) + px / 2;
                    u[i] = Byte(128 - 0.148f * r - 0.291f * g + 0.439f * b);
                    v[i] = Byte(128 + 0.439f * r - 0.368f * g - 0.071f * b);
                }
            }
        th_ycbcr_buffer buffer;
        buffer[0] = {kFrameWidth, kFrameHeight, kFrameWidth, y.data()};
        buffer[1] = {kFrameWidth / 2, kFrameHeight / 2, kFrameWidth / 2, u.data()};
        buffer[2] = {kFrameWidth / 2, kFrameHeight / 2, kFrameWidth / 2, v.data()};
        if (th_encode_ycbcr_in(enc, buffer) != 0) {
            ok = false;
            break;
        }
        // The flag on the final frame makes its packet end the stream.
        while (th_encode_packetout(enc, f == frames - 1, &packet) > 0)
            ogg_stream_packetin(&video, &packet);
        TakePages(video, false, videoPages, videoTime);
    }
    // Sends out the packets that have not yet filled a page.
    TakePages(video, true, videoPages, videoTime);

    // The sound lasts exactly as long as the pictures.
    const int soundFrames =
        static_cast<int>(std::lround(static_cast<double>(frames) / kFps * kRate));
    const std::vector<float> chord = Chord(soundFrames);
    for (int at = 0; ok; at += 1024) {
        // 30 frames of picture need 88200 of sound: 86 blocks of 1024, one of 136, then 0.
        const int n = std::clamp(soundFrames - at, 0, 1024);  // 0 at the end: the stream closes
        if (n > 0) {
            float** planes = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) {
                planes[0][i] = chord[static_cast<size_t>(at + i) * 2];
                planes[1][i] = chord[static_cast<size_t>(at + i) * 2 + 1];
            }
        }
        // Called for n = 0 as well: that tells Vorbis the input is over, so it releases the
        // remaining blocks and marks the last packet.
        vorbis_analysis_wrote(&vd, n);
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // Given no packet here, the block goes through the bitrate manager, which then yields
            // the packets.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1)
                ogg_stream_packetin(&audio, &packet);
        }
        TakePages(audio, false, audioPages, audioTime);
        if (n == 0) break;
    }
    TakePages(audio, true, audioPages, audioTime);

    // Data pages of both streams in the order of time, so a player reading the file
    // front to back finds each stream's data when it needs it.
    std::vector<Page> data;
    // Both lists are already in time order, as merge requires. At equal times the video page goes
    // first.
    std::merge(videoPages.begin(), videoPages.end(), audioPages.begin(), audioPages.end(),
               std::back_inserter(data),
               [](const Page& a, const Page& b) { return a.time < b.time; });

    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        ok = false;
    } else {
        ok = ok && Write(out, head) && Write(out, data);
        // fclose stands first so that it runs even after a failed write; it can also report an
        // error in flushing buffered data.
        ok = std::fclose(out) == 0 && ok;
        if (!ok) std::fprintf(stderr, "cannot write %s\n", argv[1]);
    }
    th_encode_free(enc);
    th_comment_clear(&comment);
    th_info_clear(&info);
    // The block and the analysis state go before the vorbis_info they were set up from.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    ogg_stream_clear(&video);
    ogg_stream_clear(&audio);
    return ok ? 0 : 1;
}
