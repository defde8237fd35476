/*
 * Collects facts about the machine from system text files and uname, and caches them in one
 * process-wide optional. The first Get fills the cache through ReadLinux unless Set has already
 * done so. The parsers take text rather than file names, and an unreadable file reaches them as
 * empty text, which they turn into 0 or an empty string.
 */
#include "engine/platform/DeviceInfo.h"

#include <nettle/hmac.h>
#include <nettle/sha2.h>
#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/platform/Files.h"

namespace engine {
namespace {

std::optional<DeviceFigures>& Cached() {
    static std::optional<DeviceFigures> figures;
    return figures;
}

// Turns a read failure into empty text, so one missing file costs a single figure and not the
// whole reading.
std::string ReadOr(const char* file) {
    try {
        return Files::ReadText(file);
    } catch (const std::exception&) {
        return {};
    }
}

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    // Device-tree strings end in a NUL byte, which would otherwise stay in the model name.
    while (!s.empty() && (isSpace(s.back()) || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

/// Calls fn(key, value) for each "key<sep>value" line.
template <class Fn>
void ForEachLine(std::string_view text, char sep, Fn fn) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline: it is then taken whole, and emptying the text ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Only the first separator splits, so a value may contain more of them. Lines without one
        // are skipped.
        const size_t at = line.find(sep);
        if (at != std::string_view::npos) fn(Trim(line.substr(0, at)), Trim(line.substr(at + 1)));
    }
}

long long LeadingNumber(std::string_view s) {
    long long value = 0;
    // Parsing stops at the first non-digit, so "16316412 kB" gives 16316412. Without leading
    // digits, or on overflow, value stays 0.
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

}  // namespace

const DeviceFigures& DeviceInfo::Get() {
    auto& cached = Cached();
    // The returned reference points into the cache, so it must not be used after Reset.
    if (!cached) cached = ReadLinux();
    return *cached;
}

void DeviceInfo::Set(DeviceFigures figures) {
    Cached() = std::move(figures);
}

void DeviceInfo::Reset() {
    Cached().reset();
}

int DeviceInfo::ParseMemInfoMB(std::string_view meminfo) {
    long long kb = 0;
    ForEachLine(meminfo, ':', [&](std::string_view key, std::string_view value) {
        if (key == "MemTotal") kb = LeadingNumber(value);
    });
    // The file counts in kB and the division rounds down: 16316412 kB gives 15933.
    return static_cast<int>(kb / 1024);
}

int DeviceInfo::ParseCpuInfoMHz(std::string_view cpuinfo) {
    double best = 0;
    ForEachLine(cpuinfo, ':', [&](std::string_view key, std::string_view value) {
        if (key != "cpu MHz") return;
        // strtod needs a terminated string, which a view into the larger text is not.
        const std::string text(value);
        // Each core has its own line, and the fastest wins: 1800.5 and 3400.2 give 3400 after
        // truncation.
        best = std::max(best, std::strtod(text.c_str(), nullptr));
    });
    return static_cast<int>(best);
}

std::string DeviceInfo::ParseOsReleaseName(std::string_view osRelease) {
    std::string pretty, name;
    ForEachLine(osRelease, '=', [&](std::string_view key, std::string_view value) {
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key == "PRETTY_NAME") pretty = value;
        if (key == "NAME") name = value;
    });
    // The choice waits until all lines are read, so the order of the two keys in the file does not
    // matter.
    return pretty.empty() ? name : pretty;
}

std::string DeviceInfo::AppSpecificId(std::string_view machineId) {
    // The trailing newline of the id file must go before keying, or the same machine id would give
    // another identifier depending on how it was read.
    machineId = Trim(machineId);
    if (machineId.empty()) return {};
    static constexpr std::string_view kApp = "greenhex";
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, machineId.size(), reinterpret_cast<const uint8_t*>(machineId.data()));
    hmac_sha256_update(&ctx, kApp.size(), reinterpret_cast<const uint8_t*>(kApp.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    hmac_sha256_digest(&ctx, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Half of the 32 digest bytes are used, giving 32 hex digits, high half first: byte 0xA7
    // becomes "a7". Changing this, or the text hashed above, changes the identifier of every
    // machine.
    for (size_t i = 0; i < 16; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

DeviceFigures DeviceInfo::ReadLinux() {
    DeviceFigures f;
    f.platform = RuntimePlatform::LinuxPlayer;
    f.model = Trim(ReadOr("/sys/class/dmi/id/product_name"));
    if (f.model.empty()) f.model = Trim(ReadOr("/proc/device-tree/model"));

    utsname uts{};
    std::string os = "Linux";
    if (::uname(&uts) == 0) os = std::string(uts.sysname) + " " + uts.release;
    std::string distro = ParseOsReleaseName(ReadOr("/etc/os-release"));
    if (distro.empty()) distro = ParseOsReleaseName(ReadOr("/usr/lib/os-release"));
    f.operatingSystem = distro.empty() ? os : os + " " + distro;

    f.systemMemoryMB = ParseMemInfoMB(ReadOr("/proc/meminfo"));
    // cpufreq reports kHz, so 3400000 becomes 3400 MHz. When that file is missing or gives 0, the
    // cpuinfo text is used instead.
    const long long maxKHz =
        LeadingNumber(Trim(ReadOr("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")));
    f.processorFrequencyMHz =
        maxKHz > 0 ? static_cast<int>(maxKHz / 1000) : ParseCpuInfoMHz(ReadOr("/proc/cpuinfo"));
    // Graphics memory is not known before a renderer asks the driver; 0 until it sets it.
    f.uniqueIdentifier = AppSpecificId(ReadOr("/etc/machine-id"));
    return f;
}

}  // namespace engine
