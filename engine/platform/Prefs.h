#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Stored preferences: ints and texts by key, kept in one small file under the persistent-data
/// folder. Loaded on first use (and again when the persistent-data folder changes); every
/// change rewrites the file atomically, so a crash never leaves half a file. A key holds one
/// kind: reading it as the other kind gives the default. Main thread only.
class Prefs {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);

    /// Where the store lives: PersistentDataPath()/prefs.txt.
    static std::filesystem::path FilePath();

    /// Forgets what was loaded; the next access reads the file again (tests).
    static void Reset();
};

}  // namespace engine
