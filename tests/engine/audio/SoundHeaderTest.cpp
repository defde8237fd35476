// Sound files are read by their header before a mixer sees them: a header it would divide
// by, or an effect that would decode past the package's limit, is one error line naming
// the file, and nothing plays.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/PackageSettings.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundHeader.h"
#include "support/LogCapture.h"
#include "support/OggBuilder.h"
#include "support/OpeningClip.h"
#include "support/TempPackage.h"

namespace {

using namespace engine;

std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A PCM WAV of `frames` silent frames as its header describes them; its data chunk claims
// `claimed` bytes (-1: the bytes it holds).
std::string Wav(int channels, int rate, int bits, uint32_t frames, int blockAlign = -1,
                int64_t claimed = -1) {
    if (blockAlign < 0) blockAlign = channels * bits / 8;
    const std::string data(static_cast<size_t>(frames) * static_cast<size_t>(blockAlign), '\0');
    const auto size = static_cast<uint32_t>(claimed < 0 ? int64_t(data.size()) : claimed);
    return "RIFF" + Le(36 + size, 4) + "WAVE" + "fmt " + Le(16, 4) + Le(1, 2) + Le(channels, 2) +
           Le(rate, 4) + Le(rate * blockAlign, 4) + Le(blockAlign, 2) + Le(bits, 2) + "data" +
           Le(size, 4) + data;
}

// The first page of an Ogg Vorbis stream: its identification header alone.
std::string VorbisFirstPage(int channels, int rate, int blockSizes = 0xB8) {
    const std::string id = std::string("\x01vorbis", 7) + Le(0, 4) + Le(channels, 1) + Le(rate, 4) +
                           Le(0, 4) + Le(128000, 4) + Le(0, 4) + Le(blockSizes, 1) + Le(1, 1);
    return std::string("OggS\0\x02", 6) + std::string(8, '\0') + Le(7, 4) + Le(0, 4) + Le(0, 4) +
           Le(1, 1) + Le(static_cast<uint32_t>(id.size()), 1) + id;
}

TEST(SoundHeader, RefusesWhatAMixerCannotPlay) {
    const struct Case {
        std::string bytes;
        const char* error;  // empty when it plays
    } cases[] = {
        {Wav(2, 44100, 16, 100), ""},
        {VorbisFirstPage(2, 44100), ""},
        {Wav(0, 44100, 16, 0), "WAV header gives 0 channels (1 to 8 play)"},
        {Wav(1, 0, 16, 10), "WAV header gives a rate of 0 Hz (1 to 384000 play)"},
        {Wav(1, 44100, 12, 10), "WAV header gives 12 bits per sample for its format"},
        {Wav(2, 44100, 16, 10, 3), "WAV block size 3 does not fit its channels and bits"},
        {Wav(40, 44100, 16, 1), "WAV header gives 40 channels (1 to 8 play)"},
        {std::string("RIFF\x04\0\0\0WAVE", 12), "WAV has no format chunk"},
        {"RIFF", "not a WAV file (no RIFF WAVE header)"},
        {"ID3 an mp3", "not a WAV or Ogg Vorbis sound"},
        {VorbisFirstPage(0, 44100), "Ogg Vorbis header gives 0 channels (1 to 8 play)"},
        {VorbisFirstPage(1, 0), "Ogg Vorbis header gives a rate of 0 Hz (1 to 384000 play)"},
        {VorbisFirstPage(2, 44100, 0x55), "Vorbis header gives impossible block sizes"},
        {VorbisFirstPage(2, 44100).substr(0, 40), "Ogg file holds no Vorbis sound first"},
    };
    for (const Case& c : cases) {
        SoundHeader header;
        std::string error;
        EXPECT_EQ(SoundHeader::Read(c.bytes, c.bytes, header, error), *c.error == 0) << c.error;
        EXPECT_EQ(error, c.error);
    }
    SoundHeader header;
    std::string error;
    const std::string wav = Wav(2, 8000, 16, 4000);
    ASSERT_TRUE(SoundHeader::Read(wav, wav, header, error));
    EXPECT_EQ(header.channels, 2);
    EXPECT_EQ(header.rate, 8000);
    EXPECT_EQ(header.bits, 16);
    EXPECT_DOUBLE_EQ(header.seconds, 0.5);
}

// The 0-channel WAV as music once stopped the mixer's loader with a division by zero.
TEST(SoundHeader, RefusedClipsPlayNeitherAsMusicNorAsEffectsWithTheMixer) {
    testing_support::TempPackage pkg;
    pkg.Write("settings.json", R"({"mediaLimits": {"soundSeconds": 1}})");
    // 44 bytes: a header of 0 channels whose data chunk claims what the file lacks.
    pkg.Write("Sound/NoChannels.wav", Wav(0, 44100, 16, 0, 4, 88200));
    pkg.Write("Sound/Long.wav", Wav(1, 8000, 16, 16000));  // 2 s
    pkg.MakeCurrent();
    ASSERT_TRUE(PackageSettings::Load(*Package::Current()));
    for (const bool device : {true, false}) {
        Audio::Open(device);
        testing_support::LogCapture log;
        EXPECT_FALSE(Audio::PlayMusic("Sound/NoChannels"));
        EXPECT_FALSE(Audio::PlayOneShot("Sound/NoChannels"));
        EXPECT_FALSE(Audio::PlayOneShot("Sound/NoChannels"));
        EXPECT_FALSE(Audio::PlayOneShot("Sound/Long"));
        // Music streams: its length costs no memory.
        EXPECT_TRUE(Audio::PlayMusic("Sound/Long"));
        ASSERT_EQ(log.Errors().size(), 3u) << Audio::backendName();
        EXPECT_NE(log.Errors()[0].find("NoChannels.wav): WAV header gives 0 channels"),
                  std::string::npos)
            << log.Errors()[0];
        EXPECT_NE(log.Errors()[2].find("Long.wav): 2.0 s of sound, more than the limit of 1.0 s"),
                  std::string::npos)
            << log.Errors()[2];
        Audio::Close();
    }
    PackageSettings::Reset();
}

// An Ogg effect is as long as what it decodes to, whatever its last page claims: the mixer
// decodes every packet of an effect into memory.
TEST(SoundHeader, AnOggEffectIsMeasuredByWhatItDecodesTo) {
    const auto clip = testing_support::ReadOggPackets(testing_support::OpeningClip());
    std::vector<testing_support::OggPacket> chord, lie;
    for (const auto& p : clip)
        if (p.data.compare(0, 7, "\x01vorbis") == 0 ||
            (!chord.empty() && p.serial == chord[0].serial))
            chord.push_back(p);
    lie.assign(chord.begin(), chord.begin() + 3);
    for (int i = 0; i < 400000; ++i)
        lie.push_back({chord[0].serial, std::string(1, '\0'), i == 399999 ? 441 : -1});
    testing_support::TempPackage pkg;
    pkg.Write("settings.json", R"({"mediaLimits": {"soundSeconds": 1}})");
    pkg.Write("Sound/Chord.ogg", testing_support::WriteOggPackets(chord));  // 2 s
    pkg.Write("Sound/Lie.ogg", testing_support::WriteOggPackets(lie));      // "0.01 s"
    pkg.MakeCurrent();
    ASSERT_TRUE(PackageSettings::Load(*Package::Current()));
    Audio::Open(false);
    testing_support::LogCapture log;
    EXPECT_FALSE(Audio::PlayOneShot("Sound/Chord"));
    EXPECT_FALSE(Audio::PlayOneShot("Sound/Lie"));
    EXPECT_TRUE(Audio::PlayMusic("Sound/Lie"));
    ASSERT_EQ(log.Errors().size(), 2u) << testing::PrintToString(log.Errors());
    for (const std::string& e : log.Errors())
        EXPECT_NE(e.find("decodes to more than the limit of 1.0 s of sound"), std::string::npos)
            << e;
    Audio::Close();
    PackageSettings::Reset();
}

}  // namespace
