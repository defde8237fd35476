#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"

namespace testing_support {

/// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "greenhex-test-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return m_path / rel; }

private:
    std::filesystem::path m_path;
};

/// A temporary persistent-data folder for one test: preferences and files written by the
/// code under test land there and vanish afterwards.
class TempDataDir : public TempDir {
public:
    TempDataDir() {
        engine::Paths::SetPersistentDataPath(path());
        engine::Prefs::Reset();
    }
    ~TempDataDir() {
        engine::Paths::Reset();
        engine::Prefs::Reset();
    }
};

}  // namespace testing_support
