#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Package.h"

namespace testing_support {

/// A package folder in the temporary directory, removed with the object. While it is
/// alive it can be made the current package.
class TempPackage {
public:
    TempPackage() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "greenhex-pkg-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        m_root = pattern;
    }
    ~TempPackage() {
        if (m_current) engine::Package::SetCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TempPackage(const TempPackage&) = delete;
    TempPackage& operator=(const TempPackage&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

    /// Writes `text` to the file at `relative` (folders made as needed).
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = m_root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    void MakeCurrent() {
        engine::Package::SetCurrent(engine::Package::Open(m_root));
        m_current = true;
    }

private:
    std::filesystem::path m_root;
    bool m_current = false;
};

/// The smallest sound a mixer takes: 8 kHz mono, no samples.
inline std::string MinimalWav() {
    return std::string(
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0"
        "\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0",
        44);
}

}  // namespace testing_support
