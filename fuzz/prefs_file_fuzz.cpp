// The preferences file: any bytes on disk load (unreadable entries are dropped with a log
// line); what loads is written back and reads the same again.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::Subscribe([](const engine::LogMessage&) {});
        // On a memory file system where there is one: every change syncs the disk.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = base / "greenhex-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) fuzz::Fail("no temporary folder");
        engine::Paths::SetPersistentDataPath(pattern);
        return std::filesystem::path(pattern);
    }();
    engine::Files::Write(engine::Prefs::FilePath(),
                         std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Prefs::Reset();
    const std::string key(reinterpret_cast<const char*>(data), size < 8 ? size : 8);
    const int number = engine::Prefs::GetInt(key, -7);
    const std::string text = engine::Prefs::GetString(key, "none");
    const bool had = engine::Prefs::HasKey(key);
    // A change rewrites the whole store; reading it again gives back every value.
    engine::Prefs::SetInt("fuzz-probe", 1);
    engine::Prefs::Reset();
    if (engine::Prefs::GetInt(key, -7) != number && key != "fuzz-probe")
        fuzz::Fail("an int changed across a rewrite");
    if (engine::Prefs::GetString(key, "none") != text && key != "fuzz-probe")
        fuzz::Fail("a text changed across a rewrite");
    if (engine::Prefs::HasKey(key) != had && key != "fuzz-probe") fuzz::Fail("a key came or went");
    if (engine::Prefs::GetInt("fuzz-probe") != 1) fuzz::Fail("the change was lost");
    // The rewritten file holds every value that loaded: writing it out again, from what it
    // loads, gives the same bytes.
    const std::string written = engine::Files::ReadText(engine::Prefs::FilePath());
    engine::Prefs::Reset();
    engine::Prefs::SetInt("fuzz-probe", 1);
    if (engine::Files::ReadText(engine::Prefs::FilePath()) != written)
        fuzz::Fail("a value changed across a rewrite");
    return 0;
}
