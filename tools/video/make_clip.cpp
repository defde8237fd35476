// Writes the default package's opening clip: a short Ogg Theora video drawn from code, so
// the clip can be made again on any machine with libtheora.
//
//     greenhex_make_clip OUT.ogv [SECONDS]
#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 180;            // the picture
constexpr int kFrameWidth = 320, kFrameHeight = 192;  // Theora codes 16 x 16 blocks
constexpr int kFps = 15;

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Dawn over the hex fields: the sky warms, the sun rises, the hills scroll by.
Rgb Pixel(int x, int y, float t) {
    const float fx = static_cast<float>(x) / kWidth, fy = static_cast<float>(y) / kHeight;
    Rgb sky = Mix(Mix({0.16f, 0.22f, 0.45f}, {0.98f, 0.62f, 0.38f}, fy), {0.55f, 0.75f, 0.95f},
                  t * (1 - fy) * 0.8f);
    const float sunX = 0.7f, sunY = 0.75f - 0.45f * t;
    const float d = std::hypot((fx - sunX) * 16.0f / 9.0f, fy - sunY);
    if (d < 0.09f)
        sky = Mix(sky, {1.0f, 0.93f, 0.6f}, 1.0f);
    else if (d < 0.2f)
        sky = Mix(sky, {1.0f, 0.85f, 0.55f}, (0.2f - d) / 0.11f * 0.5f);
    const float hill = 0.72f + 0.05f * std::sin(fx * 9 + t * 2) + 0.03f * std::sin(fx * 23 - t);
    if (fy > hill) {
        // Rows of hexagon-like tiles catching the light.
        const float row = std::floor((fy - hill) * 40);
        const float tile = std::fmod(fx * 24 + row * 0.5f + t, 1.0f);
        const float shade = 0.85f + 0.15f * std::fabs(tile - 0.5f) * 2;
        return Mix({0.32f * shade, 0.62f * shade, 0.28f * shade}, {0.18f, 0.35f, 0.2f},
                   std::min(1.0f, (fy - hill) * 2));
    }
    return sky;
}

unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::lround(std::fmin(std::fmax(v, 0.0f), 255.0f)));
}

bool WritePages(ogg_stream_state& os, FILE* out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        if (fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) !=
                static_cast<size_t>(page.header_len) ||
            fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) !=
                static_cast<size_t>(page.body_len))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: greenhex_make_clip OUT.ogv [SECONDS]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    const int frames = std::max(1, static_cast<int>(seconds * kFps));
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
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
    info.quality = 48;
    info.target_bitrate = 0;
    th_enc_ctx* enc = th_encode_alloc(&info);
    if (!enc) {
        std::fprintf(stderr, "theora refuses the settings\n");
        return 1;
    }
    ogg_stream_state os;
    ogg_stream_init(&os, 0x67686578);  // "ghex"
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    while (th_encode_flushheader(enc, &comment, &packet) > 0)
        ogg_stream_packetin(&os, &packet);
    bool ok = WritePages(os, out, true);

    std::vector<unsigned char> y(kFrameWidth * kFrameHeight), u(kFrameWidth * kFrameHeight / 4),
        v(kFrameWidth * kFrameHeight / 4);
    for (int f = 0; f < frames && ok; ++f) {
        const float t = frames > 1 ? static_cast<float>(f) / (frames - 1) : 0;
        for (int py = 0; py < kFrameHeight; ++py)
            for (int px = 0; px < kFrameWidth; ++px) {
                const Rgb c = Pixel(px, std::min(py, kHeight - 1), t);
                const float r = c.r * 255, g = c.g * 255, b = c.b * 255;
                y[py * kFrameWidth + px] = Byte(16 + 0.257f * r + 0.504f * g + 0.098f * b);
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
        while (th_encode_packetout(enc, f == frames - 1, &packet) > 0)
            ogg_stream_packetin(&os, &packet);
        ok = WritePages(os, out, false);
    }
    ok = ok && WritePages(os, out, true);
    th_encode_free(enc);
    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_stream_clear(&os);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return ok ? 0 : 1;
}
