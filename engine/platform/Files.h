#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Whole-file reads and writes on the device file system. Every failure throws
/// std::filesystem::filesystem_error carrying the errno of the failing call, so callers can
/// tell access and I/O errors from their own argument errors.
class Files {
public:
    static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
    static std::string ReadText(const std::filesystem::path& file);

    /// Creates or truncates the file and writes all of `data`.
    static void Write(const std::filesystem::path& file, std::span<const std::uint8_t> data);
    static void Write(const std::filesystem::path& file, std::string_view text);
    /// Opens for appending (creating a missing file) and writes `text`.
    static void Append(const std::filesystem::path& file, std::string_view text);

    /// Writes a sibling temporary file, flushes it to disk, renames it over `file` and flushes
    /// the folder: readers see the old content or the new one, never a part, and a finished
    /// write survives a power cut. On failure the old file is untouched
    /// and the temporary file is gone.
    static void WriteAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> data);
    static void WriteAtomic(const std::filesystem::path& file, std::string_view text);

    /// Removes, anywhere below `dir`, the temporary files WriteAtomic leaves when its process
    /// dies before the rename (for start-up). Files of a writer still running are kept.
    /// Returns how many were removed; never throws.
    static int RemoveStaleTemporaries(const std::filesystem::path& dir);

    /// True when a file was removed; a missing file is no error.
    static bool Remove(const std::filesystem::path& file);
    static void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    /// Creates the folder and every missing parent; an existing folder is no error.
    static void CreateDirectories(const std::filesystem::path& dir);

    /// Regular files directly in `dir` whose names match `pattern` ('*' any run, '?' one
    /// character, nothing else special), sorted by full path text.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& dir,
                                                   std::string_view pattern);
    static bool MatchPattern(std::string_view name, std::string_view pattern);
};

}  // namespace engine
