/*
 * Decodes one Vorbis track of an in-memory Ogg file piece by piece with libogg and libvorbis. Open
 * finds the track, feeds its three header packets to the decoder and measures its length; Read
 * then pulls packets only when it runs out of decoded samples. All state sits in State, which
 * exists only after a successful Open; without it the getters and Read return their empty values.
 */
#include "engine/audio/VorbisStream.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <limits>

#include "engine/audio/OggPages.h"

namespace engine {

struct VorbisStream::State {
    // Must stay declared before pages, which keeps a reference to this string. Members are built
    // in order and destroyed in reverse, so the string outlives its reader.
    std::shared_ptr<const std::string> bytes;
    OggPages pages;
    ogg_page page{};
    ogg_stream_state stream{};
    bool streamOpen = false;
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    bool dspOpen = false;
    bool eos = false;       // the last packet went in
    bool finished = false;  // nothing more comes out
    int64_t produced = 0;
    int64_t end = std::numeric_limits<int64_t>::max();  // frames after which the sound stops
    int64_t length = -1;

    explicit State(std::shared_ptr<const std::string> b) : bytes(std::move(b)), pages(*bytes) {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Takes the decoder down in reverse order of its setup, as the block refers to the dsp state
    // and that refers to info. The flags keep a State that failed midway in Open from clearing
    // parts that were not set up.
    ~State() {
        if (dspOpen) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        if (streamOpen) ogg_stream_clear(&stream);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The page already read belongs to whichever stream; ours takes its own.
    void PageIn() {
        if (ogg_page_serialno(&page) == stream.serialno) ogg_stream_pagein(&stream, &page);
    }
    // A packet can span pages, so a result of 0 means more data is needed: the next page is
    // fetched and the packet tried again. False means the file has run out.
    bool PacketOut(ogg_packet& packet) {
        for (;;) {
            const int r = ogg_stream_packetout(&stream, &packet);
            if (r == 1) return true;
            if (r < 0) continue;  // a gap: the packets after it still decode
            if (!pages.Next(page)) return false;
            PageIn();
        }
    }
};

VorbisStream::VorbisStream() = default;
VorbisStream::~VorbisStream() = default;

bool VorbisStream::Open(std::shared_ptr<const std::string> bytes, std::string& error) {
    error.clear();
    // State dereferences the pointer at once, so bytes must not be null. A second Open drops the
    // earlier track here.
    m = std::make_unique<State>(std::move(bytes));
    State& s = *m;
    // Beginning-of-stream pages come first; the one whose first packet is a Vorbis
    // identification header is the track.
    bool found = false;
    while (!found && s.pages.Next(s.page)) {
        // The first page that does not begin a stream ends the search. The error stays empty,
        // which tells the caller that there is no Vorbis track rather than a broken one.
        if (!ogg_page_bos(&s.page)) break;
        ogg_stream_init(&s.stream, ogg_page_serialno(&s.page));
        ogg_stream_pagein(&s.stream, &s.page);
        ogg_packet packet;
        found =
            ogg_stream_packetpeek(&s.stream, &packet) == 1 && vorbis_synthesis_idheader(&packet);
        // The next candidate initialises the same stream again, so this one's buffers must be
        // released first.
        if (!found) ogg_stream_clear(&s.stream);
    }
    if (!found) {
        m.reset();
        return false;
    }
    s.streamOpen = true;
    if (!ogg_page_bos(&s.page)) s.PageIn();  // the page that ended the search
    // The identification, comment and setup headers must go in, in this order, before synthesis
    // can be initialised.
    for (int n = 0; n < 3; ++n) {
        ogg_packet packet;
        if (!s.PacketOut(packet)) {
            error = "incomplete Vorbis headers";
        } else if (vorbis_synthesis_headerin(&s.info, &s.comment, &packet) != 0) {
            error = "broken Vorbis headers";
        }
        if (!error.empty()) {
            m.reset();
            return false;
        }
    }
    if (s.info.channels < 1 || s.info.channels > 8 || s.info.rate < 1 ||
        vorbis_synthesis_init(&s.dsp, &s.info) != 0) {
        error = "broken Vorbis headers";
        m.reset();
        return false;
    }
    vorbis_block_init(&s.dsp, &s.block);
    s.dspOpen = true;
    // The length is the position of the track's last page: a pass over the pages, which
    // decodes nothing.
    OggPages all(*s.bytes);
    for (ogg_page page; all.Next(page);)
        if (ogg_page_serialno(&page) == s.stream.serialno && ogg_page_granulepos(&page) >= 0)
            s.length = ogg_page_granulepos(&page);
    return true;
}

int VorbisStream::rate() const {
    return m ? static_cast<int>(m->info.rate) : 0;
}
int VorbisStream::channels() const {
    return m ? m->info.channels : 0;
}
int64_t VorbisStream::lengthFrames() const {
    return m ? m->length : -1;
}
void VorbisStream::Limit(int64_t frames) {
    // Counted from the start of the track, like produced, not from the current position; a
    // negative value becomes 0.
    if (m) m->end = std::max<int64_t>(0, frames);
}

// Returns fewer frames than asked only when the sound has ended; SoundHeader::ReadFile relies on
// this to stop its loop.
size_t VorbisStream::Read(float* out, size_t frames) {
    if (!m) return 0;
    State& s = *m;
    const int channels = s.info.channels;
    size_t done = 0;
    while (done < frames && !s.finished) {
        float** pcm = nullptr;
        const int n = vorbis_synthesis_pcmout(&s.dsp, &pcm);
        if (n > 0) {
            const auto take = static_cast<size_t>(
                std::min<int64_t>({n, static_cast<int64_t>(frames - done), s.end - s.produced}));
            // libvorbis gives one array per channel, while the output is interleaved, so out needs
            // room for frames times channels floats. Decoded samples can overshoot full scale,
            // hence the clamp.
            for (size_t i = 0; i < take; ++i)
                for (int c = 0; c < channels; ++c)
                    *out++ = std::clamp(pcm[c][i], -1.0f, 1.0f);
            // Tells the decoder how many samples were used; the rest of the block waits for the
            // next call.
            vorbis_synthesis_read(&s.dsp, static_cast<int>(take));
            done += take;
            s.produced += static_cast<int64_t>(take);
            if (s.produced >= s.end) s.finished = true;
            continue;
        }
        ogg_packet packet;
        // Reached only when no decoded samples are left, so the last packet's sound is drained
        // before the track is marked finished.
        if (s.eos || !s.PacketOut(packet)) {
            s.finished = true;
            break;
        }
        // A nonzero result means the packet could not be decoded; it adds no samples and the loop
        // goes on to the next.
        if (vorbis_synthesis(&s.block, &packet) == 0) vorbis_synthesis_blockin(&s.dsp, &s.block);
        // The last page's position says where the sound ends inside the last block.
        if (packet.e_o_s) {
            s.eos = true;
            if (packet.granulepos >= 0) s.end = std::min(s.end, packet.granulepos);
        }
    }
    return done;
}

}  // namespace engine
