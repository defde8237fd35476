#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

/// The native cipher and compression library crypt_compress, opened by name from the game's
/// library folder and bound symbol by symbol on first call. A missing library or symbol, or
/// a bad crypt_compress key setting, throws to the caller. Every wrapper returns the entry's
/// code (bytes written, or negative on failure); with WITH_ENCRYPT off and no `force` it
/// passes its input through and returns 0. Main thread only: the buffers are shared.
class ExternalLib {
public:
    static constexpr int GET_PARAM_LENGTH = 81960;
    inline static bool WITH_ENCRYPT = true;

    static int EncryptInit(bool force = false);
    static int EncryptFile(const std::string& in_file, const std::string& out_file,
                           bool force = false);
    static int DecryptFile(const std::string& in_file, const std::string& out_file,
                           bool force = false);
    /// The output is base64url text: no quote, backslash or control character.
    static int EncryptUrl(const std::string& in_url, std::string& out_url, bool force = false);
    static int DecryptUrl(const std::string& in_url, std::string& out_url, bool force = false);
    static int EncryptContent(std::string_view in, std::string& out, bool force = false);
    static int DecryptContent(std::string_view in, std::string& out, bool force = false);
    /// Byte form: `out` must hold in_len + 1 bytes; the plain bytes are followed by a 0.
    static int DecryptContent(std::span<const std::uint8_t> in, int in_len,
                              std::span<std::uint8_t> out, bool force = false);
    static int ZipContent(std::string_view in, std::string& out, bool force = false);
    static int UnzipContent(std::span<const std::uint8_t> in, int in_len,
                            std::span<std::uint8_t> out, bool force = false);
    /// "" for "". The cipher text of `str` (its code is logged as an error line).
    static std::string EncryptString(const std::string& str);
    static std::string DecryptString(const std::string& str);
};

}  // namespace game
