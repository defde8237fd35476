/*
 * Reads and writes text, binary and save files, and applies the byte masks and the DES cipher that
 * some data carries. Ordinary paths go to engine::Files, while package URLs go through
 * PackageFetch, which blocks until its web request ends. Failures are reported in different ways:
 * methods wrapped in FileAction turn an exception into -1 or a default result, and SaveObject has
 * handlers of its own. The direct binary calls, the cipher calls and ReadFileInLine let exceptions
 * reach the caller.
 */
#include "game/services/CFileUtil.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequests.h"
#include "engine/platform/Files.h"
#include "engine/platform/PackageUrl.h"
#include "game/services/ServiceSettings.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Files;
using Bytes = CFileUtil::Bytes;

// Each attempt builds a new PackageFetch with its own deadline, so three attempts that time out
// can block for about 90 seconds.
constexpr int kPackageAttempts = 3;
// A package read blocks the main thread; past this much real time it is abandoned rather
// than freezing the game.
constexpr double kPackageReadLimitSeconds = 30;
// Passed to each wait between two checks of the deadline.
constexpr int kPollWaitMs = 20;

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps the length, so a text shorter than the prefix compares unequal instead of
    // throwing.
    return text.substr(0, prefix.size()) == prefix;
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    // This is a view, not a copy: the text must outlive the span.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool IsFile(const std::string& path) {
    // The error_code overload does not throw for a path that can't be examined; such a path, like
    // a directory, yields false.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// --- text decoding ----------------------------------------------------------------------

std::string FromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    engine::AppendUtf16AsUtf8(out, s, bigEndian);
    return out;
}

std::string FromUtf32(std::string_view s, bool bigEndian) {
    std::string out;
    engine::AppendUtf32AsUtf8(out, s, bigEndian);
    return out;
}

/// UTF-8 text of file bytes: a byte-order mark picks the encoding and is dropped.
std::string DecodeText(std::string bytes) {
    const std::string_view s = bytes;
    if (StartsWith(s, "\xEF\xBB\xBF")) return bytes.substr(3);
    // The UTF-32 little-endian mark begins with the UTF-16 one, FF FE, so it has to be tested
    // first. The explicit length 4 is needed because the marks contain zero bytes, at which a
    // plain literal would be cut short.
    if (StartsWith(s, std::string_view("\xFF\xFE\0\0", 4))) return FromUtf32(s.substr(4), false);
    if (StartsWith(s, std::string_view("\0\0\xFE\xFF", 4))) return FromUtf32(s.substr(4), true);
    if (StartsWith(s, "\xFF\xFE")) return FromUtf16(s.substr(2), false);
    if (StartsWith(s, "\xFE\xFF")) return FromUtf16(s.substr(2), true);
    // Without a mark the bytes are returned unchanged, as UTF-8.
    return bytes;
}

// --- package reads ----------------------------------------------------------------------

/// One fetch of a package URL through the web request layer.
class PackageFetch {
public:
    explicit PackageFetch(const std::string& url) {
        // A URL that can't be mapped leaves the request null. Such a fetch is done from the start
        // and reports `m_error`, so callers need no separate check.
        if (const auto fileUrl = engine::PackageUrl::ToFileUrl(url))
            m_request = engine::WebRequest::Get(*fileUrl);
        else
            m_error = "not a file of the application package: " + url;
        // The time limit runs from construction, not from the first Poll.
        m_deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(kPackageReadLimitSeconds));
    }

    bool IsDone() const { return m_request == nullptr || m_request->IsDone(); }
    std::string Error() const { return m_request != nullptr ? m_request->Error() : m_error; }
    float Progress() const { return m_request != nullptr ? m_request->Progress() : 0.0f; }
    // The reference points into the request or into `m_empty`, so it must not be used once the
    // fetch is gone.
    const Bytes& Result() const { return m_request != nullptr ? m_request->Bytes() : m_empty; }

    /// Lets the transfer advance; gives up once the time limit has passed.
    void Poll() {
        if (IsDone()) return;
        if (Clock::now() > m_deadline) {
            // FinishQuietly loops until IsDone, so it relies on an aborted request reporting
            // itself as done.
            m_request->Abort();
            return;
        }
        engine::WebRequests::Wait(kPollWaitMs);
    }

    void FinishQuietly() {
        while (!IsDone())
            Poll();
    }

private:
    using Clock = std::chrono::steady_clock;
    std::shared_ptr<engine::WebRequest> m_request;
    std::string m_error;
    Bytes m_empty;
    Clock::time_point m_deadline;
};

std::string FlagText(bool b) {
    return b ? "True" : "False";
}

// --- the save-string cipher -------------------------------------------------------------

void DesEncrypt(const void* ctx, size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    // cbc_encrypt expects a cipher function taking a `const void*` context; this adapter restores
    // the type, which avoids casting the function pointer.
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DesDecrypt(const void* ctx, size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

/// The key schedule and vector from the save-string key setting.
des_ctx SaveStringKey(std::uint8_t iv[DES_BLOCK_SIZE]) {
    const std::string& key = ServiceSettings::Current().saveStringKey;
    // The length must match exactly, because des_set_key reads eight bytes however long the string
    // is.
    if (key.size() != DES_KEY_SIZE)
        throw std::invalid_argument("the save-string key must be 8 bytes");
    des_ctx ctx;
    // nettle returns 0 here for a key on its list of weak ones; throwing stops Encrypt and Decrypt
    // before any data is processed.
    if (des_set_key(&ctx, reinterpret_cast<const std::uint8_t*>(key.data())) == 0)
        throw std::invalid_argument("the save-string key is a weak DES key");
    std::memcpy(iv, key.data(), DES_BLOCK_SIZE);
    return ctx;
}

std::string ToBase64(std::span<const std::uint8_t> data) {
    // The raw length counts the `=` padding but no terminating zero: 8 bytes give 12 characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(out.data(), data.size(), data.data());
    return out;
}

Bytes FromBase64(std::string_view text) {
    // Whitespace is left out of the count, so a text broken over several lines still passes; `=`
    // is counted, as it completes a group of four.
    size_t symbols = 0;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') ++symbols;
    if (symbols % 4 != 0) throw std::invalid_argument("not a Base64 text: length");
    // This is an upper bound, cut to the real size below: 12 symbols reserve 9 bytes, of which an
    // 8-byte cipher text fills 8.
    Bytes out(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    size_t written = out.size();
    if (base64_decode_update(&ctx, &written, out.data(), text.size(), text.data()) != 1 ||
        base64_decode_final(&ctx) != 1)
        throw std::invalid_argument("not a Base64 text");
    out.resize(written);
    return out;
}

/// Characters of a name as the game counts them: UTF-16 units of its UTF-8 text.
size_t NameLength(std::string_view name) {
    // "a" counts 1, a two-byte letter counts 1, and a four-byte character counts 2. EncryptLua
    // builds its mask from this number, so counting bytes instead would change the mask for
    // non-ASCII names.
    size_t n = 0;
    for (unsigned char c : name) {
        if ((c & 0xC0) != 0x80) ++n;  // a lead or ASCII byte starts a character
        if (c >= 0xF0) ++n;           // a four-byte sequence is a surrogate pair
    }
    return n;
}

std::string FileNameOf(std::string_view path) {
    // Only `/` separates; a path without one is returned whole.
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// --- guard --------------------------------------------------------------------------------

int CFileUtil::FileAction(const std::function<void()>& act) {
    // Whatever is thrown ends here, so callers that discard the result see a failure only as an
    // output variable that kept its initial value.
    try {
        act();
        return 0;
    } catch (...) {
        return -1;
    }
}

void CFileUtil::TestFileAction() {
    (void)FileAction([] {
        // The exception must stay inside the guard; if FileAction stopped catching it, it would
        // reach the caller of this method.
        throw fs::filesystem_error("self-check", std::make_error_code(std::errc::io_error));
    });
}

// --- text files ---------------------------------------------------------------------------

int CFileUtil::CreateDirectory(const std::string& path) {
    return FileAction([&] { Files::CreateDirectories(path); });
}

int CFileUtil::SaveFile(const std::string& file_name, std::string_view content) {
    // The added line break is part of the file, and LoadFile does not strip it: "abc" is read back
    // as "abc\n".
    return FileAction([&] { Files::Write(file_name, std::string(content) + "\n"); });
}

int CFileUtil::AppendFile(const std::string& file_name, std::string_view content) {
    return FileAction([&] { Files::Append(file_name, std::string(content) + "\n"); });
}

int CFileUtil::AppendFileSameLine(const std::string& file_name, std::string_view content) {
    // Unlike AppendFile, this adds no line break, so the next append continues the same line.
    return FileAction([&] { Files::Append(file_name, content); });
}

void CFileUtil::DeleteFile(const std::string& file_name) {
    (void)FileAction([&] { Files::Remove(file_name); });
}

std::string CFileUtil::LoadFile(const std::string& file_name) {
    // Stays empty when reading or decoding throws, so a failed load looks the same as an empty
    // file.
    std::string text;
    (void)FileAction([&] { text = DecodeText(Files::ReadText(file_name)); });
    return text;
}

std::optional<Bytes> CFileUtil::LoadFileBytes(const std::string& file_name) {
    std::optional<Bytes> bytes;
    (void)FileAction([&] {
        // When the file is missing or the read throws, the assignment never happens and the caller
        // gets nullopt.
        if (IsFile(file_name)) bytes = Files::ReadBytes(file_name);
    });
    return bytes;
}

bool CFileUtil::SaveDecryptString(std::string_view content, const std::string& path) {
    return SaveFile(path, content) == 0;
}

std::string CFileUtil::LoadDecryptString(const std::string& path) {
    std::string text;
    (void)FileAction([&] {
        if (StartsWith(path, "jar:file://")) {
            // There is a single attempt here, unlike in LoadObject, and a failed fetch gives "".
            PackageFetch fetch(path);
            fetch.FinishQuietly();
            if (fetch.Error().empty()) {
                const Bytes& b = fetch.Result();
                text = DecodeText(std::string(b.begin(), b.end()));
            }
        } else if (IsFile(path)) {
            text = LoadFile(path);
        }
    });
    return text;
}

// --- binary files -------------------------------------------------------------------------

void CFileUtil::WriteBinary(const std::string& path, const std::string& filename,
                            std::span<const std::uint8_t> info) {
    // No guard here: an exception from Files reaches the caller.
    Files::Write(path + "/" + filename, info);
}

void CFileUtil::WriteBinary(const std::string& path, std::span<const std::uint8_t> info) {
    Files::Write(path, info);
}

CFileUtil::Bytes CFileUtil::ReadBinary(const std::string& path, const std::string& filename) {
    // With an empty `filename`, `path` is taken as the complete file path.
    return Files::ReadBytes(filename.empty() ? path : path + "/" + filename);
}

std::optional<Bytes> CFileUtil::OReadBinary(const std::string& path, const std::string& filename) {
    const std::string file = filename.empty() ? path : path + "/" + filename;
    // A failed package read comes back as nullopt, whereas an exception from the file read below
    // goes to the caller.
    if (StartsWith(file, "jar:")) return ReadJarBytes(file);
    return Files::ReadBytes(file);
}

std::optional<Bytes> CFileUtil::ReadJarBytes(const std::string& path) {
    if (!StartsWith(path, "jar:")) return std::nullopt;
    std::optional<Bytes> result;
    // An empty result is retried like a failure. If a later attempt fails, the earlier empty
    // result is kept, so nullopt means that no attempt succeeded.
    for (int attempt = 0; attempt < kPackageAttempts && (!result || result->empty()); ++attempt) {
        PackageFetch fetch(path);
        // This loop exists to log progress; it leaves at full progress even if the request is not
        // yet done.
        while (!fetch.IsDone() && fetch.Error().empty()) {
            engine::Log::Error(engine::Format("[Jar File Reading!]%s[p]%.7g",
                                              FlagText(fetch.IsDone()).c_str(),
                                              static_cast<double>(fetch.Progress())));
            if (fetch.Progress() >= 1.0f) break;
            fetch.Poll();
        }
        // Full progress means every byte is in; let the transfer close before reading them.
        fetch.FinishQuietly();
        if (fetch.Error().empty())
            result = fetch.Result();
        else
            engine::Log::Error("[Read Jar Content Error]" + fetch.Error());
    }
    return result;
}

void CFileUtil::WriteByteFile(const std::vector<std::string>& str_list, const std::string& path,
                              const std::string& file_name) {
    // Checked before anything is written, so an existing file is left as it was.
    if (str_list.empty()) throw std::invalid_argument("WriteByteFile: the list is empty");
    std::string text;
    // Every entry gets a line break, the last one too: {"a", "b"} becomes "a\nb\n".
    for (const std::string& s : str_list)
        text += s + "\n";
    WriteBinary(path, file_name, AsBytes(text));
}

void CFileUtil::WriteStringFile(const std::string& path, const std::string& file_name,
                                std::string_view val) {
    // An empty value writes nothing, so a file already there keeps its old content.
    if (val.empty()) return;
    WriteBinary(path, file_name, AsBytes(val));
}

// --- save objects -------------------------------------------------------------------------

bool CFileUtil::SaveObject(std::span<const std::uint8_t> bytes, int len, const std::string& path) {
    try {
        if (path.empty()) throw std::invalid_argument("the path is empty");
        // The sign is tested first because a negative `len` would become a huge size_t. A `len` of
        // 5 for a 3-byte array throws, is logged below and yields false; 0 is accepted.
        if (len < 0 || static_cast<size_t>(len) > bytes.size())
            throw std::out_of_range(
                engine::Format("%d bytes asked of an array of %zu", len, bytes.size()));
        Files::WriteAtomic(path, bytes.first(static_cast<size_t>(len)));
        return true;
    } catch (const std::system_error&) {
        return false;  // access or I/O: the result says it all
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SAVE_FILE_FAIL:[") + e.what() + "], path:" + path);
        return false;
    }
}

bool CFileUtil::SaveObject(std::optional<std::span<const std::uint8_t>> bytes,
                           const std::string& path) {
    if (bytes) return SaveObject(*bytes, static_cast<int>(bytes->size()), path);
    // No bytes means removing the save. DeleteFile drops its own failure, so the true below does
    // not prove that the file is gone.
    DeleteFile(path);
    return true;
}

std::optional<Bytes> CFileUtil::LoadObject(const std::string& path) {
    std::optional<Bytes> result;
    (void)FileAction([&] {
        if (!StartsWith(path, "jar:file://")) {
            // A missing local file leaves nullopt, with no retry.
            if (IsFile(path)) result = Files::ReadBytes(path);
            return;
        }
        // The guard surrounds the whole loop, so an exception in one attempt also cancels the
        // remaining ones.
        for (int attempt = 0; attempt < kPackageAttempts && (!result || result->empty());
             ++attempt) {
            engine::Log::Info("[FILE Path]" + path);
            PackageFetch fetch(path);
            fetch.FinishQuietly();
            if (fetch.Error().empty()) {
                engine::Log::Error("[FILE Content]" + std::to_string(fetch.Result().size()));
                result = fetch.Result();
            } else {
                engine::Log::Error("[WWW Error]read streaming file error!  " + fetch.Error());
            }
        }
    });
    return result;
}

Bytes& CFileUtil::EncryptLua(Bytes& inputByteArray, std::string_view file_name) {
    // The mask depends only on the length of the name: "main.lua" has 8 characters, so 0x41
    // becomes 0x49. XOR undoes itself, so the same call with a name of equal length restores the
    // bytes; renaming a masked file to another length makes it unreadable.
    const auto mask = static_cast<std::uint8_t>(NameLength(file_name) % 256);
    for (std::uint8_t& b : inputByteArray)
        b ^= mask;
    return inputByteArray;
}

std::optional<Bytes> CFileUtil::LoadEncryptBytes(const std::string& path) {
    std::optional<Bytes> bytes = LoadObject(path);
    // The mask uses the bare file name, so moving the file to another directory does not affect
    // it.
    if (bytes) EncryptLua(*bytes, FileNameOf(path));
    return bytes;
}

std::string CFileUtil::LoadEncryptString(const std::string& path) {
    const std::optional<Bytes> bytes = LoadEncryptBytes(path);
    // The bytes are copied without DecodeText, so a byte-order mark stays in. A missing file and
    // an empty one both give "".
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void CFileUtil::EncryptAssetBundle(Bytes& inputByteArray) {
    const std::uint8_t mask = ServiceSettings::Current().assetBundleMask;
    // Only the first 50 bytes are masked, or all of a shorter array. A second call with the same
    // mask setting restores them.
    const size_t n = std::min<size_t>(50, inputByteArray.size());
    for (size_t i = 0; i < n; ++i)
        inputByteArray[i] ^= mask;
}

std::string CFileUtil::Encrypt(std::span<const std::uint8_t> inputByteArray) {
    std::uint8_t iv[DES_BLOCK_SIZE];
    const des_ctx ctx = SaveStringKey(iv);
    // Padding is always added, since Decrypt reads its length from the last byte: 5 bytes get
    // three bytes of value 3, and 8 bytes get a whole block of value 8. Empty input therefore
    // still yields one block.
    const size_t pad = DES_BLOCK_SIZE - inputByteArray.size() % DES_BLOCK_SIZE;
    Bytes plain(inputByteArray.begin(), inputByteArray.end());
    plain.insert(plain.end(), pad, static_cast<std::uint8_t>(pad));
    Bytes cipher(plain.size());
    cbc_encrypt(&ctx, &DesEncrypt, DES_BLOCK_SIZE, iv, plain.size(), cipher.data(), plain.data());
    return ToBase64(cipher);
}

std::string CFileUtil::Encrypt(std::string_view text) {
    return Encrypt(AsBytes(text));
}

Bytes CFileUtil::Decrypt(std::string_view pToDecrypt) {
    Bytes cipher = FromBase64(pToDecrypt);
    // Rejecting an empty text here also guarantees that `plain.back()` below has a byte to read.
    if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0)
        throw std::invalid_argument("the cipher text is not a whole number of blocks");
    std::uint8_t iv[DES_BLOCK_SIZE];
    const des_ctx ctx = SaveStringKey(iv);
    Bytes plain(cipher.size());
    cbc_decrypt(&ctx, &DesDecrypt, DES_BLOCK_SIZE, iv, cipher.size(), plain.data(), cipher.data());
    const std::uint8_t pad = plain.back();
    // The last byte must be from 1 to 8, and that many bytes at the end must all hold the same
    // value. For a last byte of 3, the final three bytes must be 3, and those three are cut off.
    bool padded = pad >= 1 && pad <= DES_BLOCK_SIZE;
    for (size_t i = 0; padded && i < pad; ++i)
        padded = plain[plain.size() - 1 - i] == pad;
    if (!padded) throw std::invalid_argument("the cipher text has bad padding");
    plain.resize(plain.size() - pad);
    return plain;
}

// --- text utilities -----------------------------------------------------------------------

std::string CFileUtil::GetSubPath(std::string_view path, std::string_view split) {
    const size_t at = path.rfind(split);
    if (at == std::string_view::npos) return std::string(path);
    return std::string(path.substr(at + 1));
}

std::string CFileUtil::SkipLastSymble(std::string_view str) {
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Digits, punctuation and non-ASCII bytes at the end are all removed: "level12_" becomes
    // "level", and "123" becomes "".
    while (!str.empty() && !isLetter(str.back()))
        str.remove_suffix(1);
    return std::string(str);
}

void CFileUtil::ReadFileInLine(const std::string& FILE_NAME,
                               std::unordered_map<std::string, std::string>& exist_label) {
    if (!IsFile(FILE_NAME)) {
        engine::Log::Info("does not exist:" + FILE_NAME);
        return;
    }
    const std::string text = DecodeText(Files::ReadText(FILE_NAME));
    // Lives for this call only, so a repeated line is logged once per call, however often it
    // occurs.
    std::unordered_map<std::string, int> reported;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // A CR LF pair counts as one break, and a lone CR or LF also ends a line. In "a\r\nb" the
        // first line ends at 1 and the next starts at 3. For a last line without a break, `end`
        // equals the text size, which compare accepts, and the loop then stops.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (line.empty()) continue;
        // Entries the caller passed in count as well, so a line found in an earlier file is
        // reported as a repeat.
        if (exist_label.contains(line)) {
            if (reported.emplace(line, 1).second) engine::Log::Info("[]:" + line);
        } else {
            exist_label.emplace(line, line);
        }
    }
}

}  // namespace game
