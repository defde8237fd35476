#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

/// The game's file toolkit: static operations, no state.
///
/// Families: guarded operations never throw and report failure through their result (-1, "",
/// nullopt); SaveObject returns false; the raw binary operations and the cipher throw
/// (std::filesystem::filesystem_error for file errors, std::invalid_argument for bad input).
/// Paths beginning "jar:" name files of the installed package and are fetched through the
/// web request layer, blocking the calling thread until done.
class CFileUtil {
public:
    using Bytes = std::vector<std::uint8_t>;

    /// 0 when `act` completes, -1 when it throws anything.
    static int FileAction(const std::function<void()>& act);
    static void TestFileAction();

    // --- text files (guarded) ---------------------------------------------------------
    static int CreateDirectory(const std::string& path);
    /// Writes `content` and one "\n", UTF-8 without a byte-order mark.
    static int SaveFile(const std::string& file_name, std::string_view content);
    static int AppendFile(const std::string& file_name, std::string_view content);
    static int AppendFileSameLine(const std::string& file_name, std::string_view content);
    static void DeleteFile(const std::string& file_name);
    /// The text of the file as UTF-8 (a UTF-8, UTF-16 or UTF-32 byte-order mark decides
    /// the encoding and is dropped); "" when missing or unreadable.
    static std::string LoadFile(const std::string& file_name);
    static std::optional<Bytes> LoadFileBytes(const std::string& file_name);
    static bool SaveDecryptString(std::string_view content, const std::string& path);
    static std::string LoadDecryptString(const std::string& path);

    // --- binary files (throwing) ------------------------------------------------------
    static void WriteBinary(const std::string& path, const std::string& filename,
                            std::span<const std::uint8_t> info);
    static void WriteBinary(const std::string& path, std::span<const std::uint8_t> info);
    static Bytes ReadBinary(const std::string& path, const std::string& filename);
    /// As ReadBinary, but a "jar:" path goes through ReadJarBytes.
    static std::optional<Bytes> OReadBinary(const std::string& path, const std::string& filename);
    /// Up to three package reads; nullopt (or empty) when they all fail, nullopt at once for
    /// a path that does not begin with "jar:".
    static std::optional<Bytes> ReadJarBytes(const std::string& path);
    /// Each string followed by "\n"; an empty list throws std::invalid_argument.
    static void WriteByteFile(const std::vector<std::string>& str_list, const std::string& path,
                              const std::string& file_name);
    static void WriteStringFile(const std::string& path, const std::string& file_name,
                                std::string_view val);

    // --- save objects and scrambled files ----------------------------------------------
    /// Stores the first `len` bytes at `path`. The new object is written beside the old one
    /// and renamed over it, so a failed save leaves the earlier object as it was.
    static bool SaveObject(std::span<const std::uint8_t> bytes, int len, const std::string& path);
    /// All bytes; nullopt deletes the object at `path` and gives true.
    static bool SaveObject(std::optional<std::span<const std::uint8_t>> bytes,
                           const std::string& path);
    static std::optional<Bytes> LoadObject(const std::string& path);
    /// XOR of every byte with the name's length in characters, modulo 256; in place.
    static Bytes& EncryptLua(Bytes& inputByteArray, std::string_view file_name);
    static std::optional<Bytes> LoadEncryptBytes(const std::string& path);
    static std::string LoadEncryptString(const std::string& path);
    /// XOR of bytes 0 to 49 (all of a shorter array) with the asset-package mask; in place.
    static void EncryptAssetBundle(Bytes& inputByteArray);
    /// Save-string cipher: DES-CBC with PKCS#7 padding, key and vector the save-string key,
    /// standard Base64 text.
    static std::string Encrypt(std::span<const std::uint8_t> inputByteArray);
    static std::string Encrypt(std::string_view text);
    /// Throws std::invalid_argument for text that is not Base64 of whole blocks with valid
    /// padding.
    static Bytes Decrypt(std::string_view pToDecrypt);

    // --- text utilities ---------------------------------------------------------------
    static std::string GetSubPath(std::string_view path, std::string_view split);
    static std::string SkipLastSymble(std::string_view str);
    /// Collects the file's distinct lines into `exist_label` and logs "[]:" + line once per
    /// file for each line seen before.
    static void ReadFileInLine(const std::string& FILE_NAME,
                               std::unordered_map<std::string, std::string>& exist_label);
};

}  // namespace game
