#pragma once

#include <string>
#include <string_view>

namespace engine {

/// What a sound file's header says, read before any decoder sees the file: a mixer
/// divides by the channel count and the frame size, and decodes an effect whole.
struct SoundHeader {
    std::string format;  // "WAV" or "Ogg Vorbis"
    int channels = 0;
    int rate = 0;
    int bits = 0;         // bits per sample of PCM data; 0 for compressed sound
    double seconds = -1;  // the length the header gives; -1 when it gives none

    /// Reads the header from the start of a file (`head`, a few KB are enough) and, for
    /// Ogg, its end (`tail`, where the last page gives the length). False with `error` set
    /// when it is no WAV or Ogg Vorbis sound a mixer can play safely.
    static bool Read(std::string_view head, std::string_view tail, SoundHeader& out,
                     std::string& error);
    /// The same for a file on disk; also refuses a sound that would decode longer than
    /// `maxSeconds` (when above 0: an Ogg file is then decoded up to the limit, whatever
    /// its last page claims, and `seconds` is what decoded).
    static bool ReadFile(const std::string& file, SoundHeader& out, std::string& error,
                         double maxSeconds = 0);
};

}  // namespace engine
