// Save strings: any text decrypts to bytes or is refused with std::invalid_argument; any
// bytes encrypt and decrypt back to themselves.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/services/CFileUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using game::CFileUtil;
    const std::span<const uint8_t> bytes(data, size);
    try {
        const CFileUtil::Bytes plain =
            CFileUtil::Decrypt(std::string_view(reinterpret_cast<const char*>(data), size));
        // What decrypts encrypts to a text that decrypts to the same bytes.
        if (CFileUtil::Decrypt(CFileUtil::Encrypt(plain)) != plain)
            fuzz::Fail("a decrypted save string does not survive a round trip");
    } catch (const std::invalid_argument&) {
    }
    const CFileUtil::Bytes back = CFileUtil::Decrypt(CFileUtil::Encrypt(bytes));
    if (!std::equal(back.begin(), back.end(), bytes.begin(), bytes.end()))
        fuzz::Fail("encrypt then decrypt changed the bytes");
    return 0;
}
