/*
 * A toolbox of static helpers: device and path texts, time and number formatting, MD5, random
 * ranges, and searches and changes in the scene tree. Most are pure functions, but the device
 * texts, the streaming path and the UI root are cached on first use, and the breadth-first
 * searches share one queue, m_queue_tran. ResetState clears these at each Game reset. Because of
 * the shared queue, a search must not be started from inside another one's loop.
 */
#include "game/services/Util.h"

#include <nettle/md5.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/assets/Templates.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PackageUrl.h"
#include "engine/platform/Paths.h"
#include "game/services/AndroidSetting.h"

namespace game {
namespace {

// This constant exists for its initializer, which registers ResetState before the game runs.
const bool kResetRegistered =
    engine::EngineContext::OnReset(engine::ResetStage::Game, [] { Util::ResetState(); });

using namespace std::chrono;

// Fixed English names, so date texts do not depend on the system locale. They are indexed by month
// minus one.
constexpr const char* kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthLong[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};

// Pads to at least two digits and cuts nothing: 7 gives "07", 100 gives "100". The buffer holds
// any long long with its sign.
std::string Two(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

// Only spaces and line feeds are replaced; other whitespace is left to UrlEscape.
void ReplaceBlanks(std::string& text) {
    for (char& c : text)
        if (c == ' ' || c == '\n') c = '_';
}

/// `x` with `sig` significant digits, then rounded half away from zero to at most
/// `decimals` decimals, trailing zeros and a bare point dropped: how the game's number
/// texts have always looked ("1.23", "1000", "2.5").
std::string RoundedText(double x, int sig, int decimals) {
    char buf[64];
    // Scientific form yields exactly `sig` digits and an exponent whatever the size of x, so the
    // decimal rounding below can work on digit characters. 999.999 with sig 7 gives
    // "9.999990e+02", that is digits "9999990" and exponent 2.
    std::snprintf(buf, sizeof buf, "%.*e", sig - 1, x);  // "d.dddddde+XX"
    const std::string_view s = buf;
    const bool negative = s.front() == '-';
    std::string digits;
    size_t i = negative ? 1 : 0;
    for (; i < s.size() && s[i] != 'e'; ++i)
        if (s[i] != '.') digits += s[i];
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a minus is read as part of
    // the number.
    std::from_chars(s.data() + i + 1 + (s[i + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
    int intDigits = exponent + 1;  // digits before the point
    // Index of the first digit to drop. 999.999 with two decimals has three integer digits, so
    // five are kept and the sixth decides the rounding.
    const int kept = intDigits + decimals;
    if (kept < static_cast<int>(digits.size())) {
        // Even the first digit lies more than one place beyond the last decimal: 0.0004 with two
        // decimals has kept = -1 and becomes 0.
        if (kept < 0) {
            digits = "0";
            intDigits = 1;
        } else {
            const bool up = digits[static_cast<size_t>(kept)] >= '5';
            digits.resize(static_cast<size_t>(kept));
            if (up) {
                int at = kept - 1;
                // Carries through a run of nines. "99999" rounded up turns into zeros and gets a
                // leading 1, and the point moves with it: 999.999 becomes 1000. With kept = 0 the
                // same path makes 0.006 into 0.01 at two decimals.
                while (at >= 0 && digits[static_cast<size_t>(at)] == '9')
                    digits[static_cast<size_t>(at--)] = '0';
                if (at < 0) {
                    digits.insert(digits.begin(), '1');
                    ++intDigits;
                } else {
                    ++digits[static_cast<size_t>(at)];
                }
            }
            // Nothing was kept and nothing carried, so the value rounds to zero.
            if (digits.empty()) digits = "0";
        }
    }
    std::string whole, fraction;
    // A value below one needs zeros between the point and its first digit: 0.05 has intDigits =
    // -1, so one zero goes before the 5.
    if (intDigits <= 0) {
        whole = "0";
        fraction = std::string(static_cast<size_t>(-intDigits), '0') + digits;
    } else {
        // Integer places beyond the significant digits are filled with zeros, so 12345678 at seven
        // digits reads 12345680.
        for (int d = 0; d < intDigits; ++d)
            whole += d < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(d)] : '0';
        if (intDigits < static_cast<int>(digits.size()))
            fraction = digits.substr(static_cast<size_t>(intDigits));
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string out = negative ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

// A moment split into UTC calendar fields; the hour runs from 0 to 23.
struct Civil {
    long long year;
    unsigned month, day;
    long long hour, minute, second;
};

Civil ToCivil(long long unixTime) {
    const sys_seconds t{seconds{unixTime}};
    // floor rather than a truncating cast keeps times before 1970 right: -1 falls on 31 December
    // 1969 with 23:59:59 left over, not on 1 January with a negative remainder.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{t - day};
    return {static_cast<int>(ymd.year()),
            static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day()),
            hms.hours().count(),
            hms.minutes().count(),
            hms.seconds().count()};
}

}  // namespace

// --- device and platform ------------------------------------------------------------------

void Util::ErrorLog(std::string_view text) {
    engine::Log::Error(text);
}

// Every cached text goes back to its not-yet-read state, so the next getter call reads it afresh.
// The queue may still hold node pointers from a search that returned early; they go too.
void Util::ResetState() {
    m_queue_tran.clear();
    _deviceId.reset();
    m_device_desc.clear();
    m_os_desc.clear();
    ui_root.Reset();
    S_STREAMING_ASSETS_PATH.clear();
}

std::string Util::GetDeviceId() {
    // An optional rather than an emptiness test, so an empty id also counts as read and is not
    // asked for again.
    if (!_deviceId) {
        _deviceId = AndroidSetting::GetIdfa();
    }
    return *_deviceId;
}

// Works byte by byte, so UTF-8 text comes out as one escape per byte, with lower-case digits: "é"
// gives "%c3%a9". A space becomes '+', and a real plus becomes "%2b", which keeps the two apart.
// Letters, digits and ( ) * - . _ ~ pass unchanged.
std::string Util::UrlEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool punct = (c >= 0x21 && c <= 0x27) || c == 0x2B || c == 0x2C || c == 0x2F ||
                           (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x5E) || c == 0x60 ||
                           (c >= 0x7B && c <= 0x7D);
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c >= 0x7F || punct) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Util::GetDevice() {
    if (m_device_desc.empty()) {
        std::string model = engine::DeviceInfo::Get().model;
        if (model.empty()) model = "none";
        // Only the part before the first comma is kept: "iPhone12,1" becomes "iPhone12".
        model = model.substr(0, model.find(','));
        // Blanks must be replaced before escaping, or UrlEscape would turn spaces into '+' and
        // line feeds into "%0a".
        ReplaceBlanks(model);
        m_device_desc = UrlEscape(model);
    }
    return m_device_desc;
}

// Works like GetDevice, but the text is not cut at a comma, which comes out as "%2c".
std::string Util::GetOS() {
    if (m_os_desc.empty()) {
        std::string os = engine::DeviceInfo::Get().operatingSystem;
        if (os.empty()) os = "none";
        ReplaceBlanks(os);
        m_os_desc = UrlEscape(os);
    }
    return m_os_desc;
}

int Util::GetAndroidSdkLevel() {
    // The dollar sign separates a nested class from its outer one in a Java binary name.
    const engine::JavaRef version = engine::AndroidBridge::FindClass("android.os.Build$VERSION");
    return engine::AndroidBridge::GetStaticIntField(version, "SDK_INT");
}

// Splits a model text such as "iPhone12,1" into the kind and the number 12. Both outputs are set
// on every path. When the prefix is known but no plain number follows, the result is false while
// device_type already names the kind.
bool Util::GetiOSDeviceType(iOSDeviceType& device_type, int& device_type_id) {
    device_type = iOSDeviceType::Unknown;
    device_type_id = 0;
    std::string_view model = engine::DeviceInfo::Get().model;
    static constexpr std::pair<std::string_view, iOSDeviceType> kKinds[] = {
        {"iPhone", iOSDeviceType::iPhone},
        {"iPad", iOSDeviceType::iPad},
        {"iPod", iOSDeviceType::iPod}};
    for (const auto& [prefix, type] : kKinds) {
        if (model.substr(0, prefix.size()) != prefix) continue;
        device_type = type;
        const std::string_view number = model.substr(0, model.find(',')).substr(prefix.size());
        int value = 0;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The number must fill the whole text up to the comma; "12x" or nothing at all is refused.
        if (ec != std::errc{} || ptr != number.data() + number.size() || number.empty())
            return false;
        device_type_id = value;
        return true;
    }
    return false;
}

// The closing slash lets callers append a file name directly.
std::string Util::GetPersistentDataPath() {
    return engine::Paths::PersistentDataPath().string() + "/";
}

std::string Util::GetStreamingAssetsPath() {
    if (S_STREAMING_ASSETS_PATH.empty()) {
        S_STREAMING_ASSETS_PATH = engine::Paths::StreamingAssetsPath().string() + "/";
    }
    return S_STREAMING_ASSETS_PATH;
}

std::string Util::GetAssetPath() {
    const std::string path = engine::PackageUrl::AssetRoot();
    ErrorLog("GetAssetPath " + path);
    ErrorLog("GetAssetPath " + path);
    return path;
}

// --- time texts -------------------------------------------------------------------------

std::string Util::TimeFormat(long long time) {
    // Pads to two digits for values of zero and above; the callers below clamp negative times to 0
    // first.
    return time <= 9 ? "0" + std::to_string(time) : std::to_string(time);
}

// 3661 gives "01:01:01". Hours are not folded into days, so 360000 seconds read "100:00:00".
std::string Util::SecToHMS(int sec) {
    const long long s = sec < 0 ? 0 : sec;
    return TimeFormat(s / 3600) + ":" + TimeFormat(s % 3600 / 60) + ":" + TimeFormat(s % 60);
}

std::string Util::SecToHM(int sec) {
    const long long s = sec < 0 ? 0 : sec;
    return TimeFormat(s / 3600) + ":" + TimeFormat(s % 3600 / 60);
}

// Days and hours appear only when they are not zero, minutes and seconds always: 59 gives "00:59"
// and 90061 gives "1d 01:01:01".
std::string Util::SecToDHMS(long long sec) {
    const long long s = sec <= 0 ? 0 : sec;
    const long long d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60, rest = s % 60;
    std::string out;
    if (d > 0) out += std::to_string(d) + "d ";
    if (h > 0) out += TimeFormat(h) + ":";
    return out + TimeFormat(m) + ":" + TimeFormat(rest);
}

std::string Util::SecToString(long long sec) {
    // Without this early return zero would give an empty text, since the loop skips every part
    // that is zero.
    if (sec <= 0) return "0s";
    const long long parts[] = {sec / 86400, sec % 86400 / 3600, sec % 3600 / 60, sec % 60};
    static constexpr char kLetters[] = {'d', 'h', 'm', 's'};
    std::string out;
    // 90061 gives "1d1h1m1s", and 3600 gives just "1h".
    for (int i = 0; i < 4; ++i)
        if (parts[i] != 0) out += std::to_string(parts[i]) + kLetters[i];
    return out;
}

std::chrono::sys_seconds Util::UnixTimeToDateTime(long long unix_time) {
    return sys_seconds{seconds{unix_time}};
}

// Walks the format once, in UTC. At each position the first matching token is replaced, and any
// other character is copied, so a lone "d" or "H" stays as it is. Literal words in a format must
// not contain a token such as "mm".
std::string Util::FormatDateTime(long long unix_time, std::string_view format) {
    const Civil c = ToCivil(unix_time);
    std::string out;
    for (size_t i = 0; i < format.size();) {
        // Moves past the token only when it matches, so the tests below can be chained.
        const auto take = [&](std::string_view token) {
            if (format.substr(i, token.size()) != token) return false;
            i += token.size();
            return true;
        };
        if (take("yyyy")) {
            char buf[24];
            std::snprintf(buf, sizeof buf, "%04lld", c.year);
            out += buf;
        } else if (take("MMMM")) {
            out += kMonthLong[c.month - 1];
        } else if (take("MMM")) {
            out += kMonthShort[c.month - 1];
        } else if (take("MM")) {
            out += Two(c.month);
        } else if (take("dd")) {
            out += Two(c.day);
        } else if (take("HH")) {
            out += Two(c.hour);
        } else if (take("hh")) {
            // On the 12-hour clock both 0 and 12 read "12", and 13 reads "01".
            out += Two(c.hour % 12 == 0 ? 12 : c.hour % 12);
        } else if (take("mm")) {
            out += Two(c.minute);
        } else if (take("ss")) {
            out += Two(c.second);
        } else if (take("tt")) {
            out += c.hour < 12 ? "AM" : "PM";
        } else {
            out += format[i++];
        }
    }
    return out;
}

std::string Util::SecToYMDHMS(long long unix_time) {
    return FormatDateTime(unix_time, "MM/dd/yyyy HH:mm:ss");
}
std::string Util::SecTo24HM(long long unix_time) {
    return FormatDateTime(unix_time, "HH:mm");
}
std::string Util::SecTo24HMS(long long unix_time) {
    return FormatDateTime(unix_time, "HH:mm:ss");
}
// Gives the same text as SecTo24HM.
std::string Util::GetHourTime(long long unix_time) {
    const Civil c = ToCivil(unix_time);
    return Two(c.hour) + ":" + Two(c.minute);
}
// Time 0 reads "Jan 01,12:00 AM".
std::string Util::GetMonthDayTimeTelve(long long unix_time) {
    return FormatDateTime(unix_time, "MMM dd,hh:mm tt");
}
std::string Util::GetMonthDayTime(long long unix_time) {
    return FormatDateTime(unix_time, "MM-dd HH:mm:ss");
}
std::string Util::GetYearMonthDayTime(long long unix_time) {
    return FormatDateTime(unix_time, "yyyy.MM.dd HH:mm:ss");
}
std::string Util::GetFormatTime(long long time) {
    return FormatDateTime(time, "yyyy-MM-dd hh:mm tt");
}
std::string Util::GetTimeString(long long unix_time) {
    return FormatDateTime(unix_time, "MMMM dd,HH:mm tt");
}

// --- numbers and texts ------------------------------------------------------------------

std::string Util::LongValueToString(long long cur_value, int point_length) {
    // Negative values take this way too and are never shortened.
    if (cur_value < 1000) return std::to_string(cur_value);
    const float x = static_cast<float>(cur_value);
    float shown = 0;
    char letter = 0;
    if (cur_value <= 999999) {
        shown = x / 1000.0f;
        letter = 'k';
    } else if (cur_value <= 999999999) {
        shown = x / 1e6f;
        // From here on the bounds are compared as float, which decides the edges: 999999999999
        // rounds to the same float as 1e12, fails this test and reads "1t".
        letter = 'm';
    } else if (x < 1e12f) {
        shown = x / 1e9f;
        letter = 'b';
    } else if (x < 1e15f) {
        shown = x / 1e12f;
        letter = 't';
    } else {
        // Everything from 1e15 up shows this fixed ceiling.
        return "999.99t";
    }
    // A float carries 7 significant digits; the format then rounds to point_length places.
    const int decimals = point_length <= 0 ? 99 : point_length;
    return RoundedText(shown, 7, decimals) + letter;
}

std::string Util::LongValueToCommaString(long long val) {
    const bool negative = val < 0;
    // The negation is done unsigned because the smallest long long has no positive counterpart.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(val)
                                            : static_cast<unsigned long long>(val);
    std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits remains: in 1234567 that is before
        // the 2 and before the 5.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// The sixteen digest bytes become 32 lower-case hexadecimal digits, the high half of each byte
// first.
std::string Util::GetMd5(std::span<const std::uint8_t> md5_object) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, md5_object.size(), md5_object.data());
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string Util::GetMd5(std::string_view md5_object) {
    return GetMd5(
        std::span(reinterpret_cast<const std::uint8_t*>(md5_object.data()), md5_object.size()));
}

// Both ends can be drawn. Equal ends return at once and take no number from the random source.
int Util::RandomRange(int min, int max) {
    if (min == max) return min;
    // The engine's upper end is exclusive, hence max + 1. At INT_MAX that would overflow, so the
    // last line draws from a range shifted down by one and shifts the result back.
    if (max < INT_MAX) return engine::Random::Range(min, max + 1);
    return engine::Random::Range(min - 1, max) + 1;
}

// In the default mode 2.5 becomes 2 and 3.5 becomes 4.
engine::Vec3 Util::Round(engine::Vec3 v) {
    // nearbyint follows the current rounding mode: to nearest, ties to even.
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}

std::string Util::FloatText(double value, bool single) {
    char buf[40];
    std::snprintf(buf, sizeof buf, single ? "%.7g" : "%.15g", value);
    return buf;
}

// A null list gives the same empty text as an empty one.
std::string Util::AddParamList(const std::vector<std::string>* list) {
    if (list == nullptr) return {};
    std::string out;
    for (const std::string& v : *list)
        out += AddParam(v);
    return out;
}

// Reads bracketed groups back into a list: "[a][b]" gives "a" and "b". An empty pair "[]" adds no
// entry.
std::vector<std::string> Util::GetParamList(std::string_view name) {
    std::vector<std::string> out;
    size_t start = 0, end = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '[') {
            if (i + 1 == name.size()) break;
            start = i + 1;
        } else if (name[i] == ']') {
            end = i;
        }
        if (start < end) out.emplace_back(name.substr(start, end - start));
    }
    return out;
}

// --- scene tree ---------------------------------------------------------------------------

Util::Node* Util::GetTrans(Node* parentTrans, std::string_view name) {
    if (parentTrans == nullptr) {
        ErrorLog("[GetTrans error.]: " + std::string(name));
        return nullptr;
    }
    // An earlier search that found its node left the rest of its queue behind; it must be cleared
    // before use, as those nodes may be gone.
    m_queue_tran.clear();
    m_queue_tran.push_back(parentTrans);
    while (!m_queue_tran.empty()) {
        Node* node = m_queue_tran.front();
        m_queue_tran.pop_front();
        if (node->name() == name) return node;
        for (const auto& child : node->children())
            m_queue_tran.push_back(child.get());
    }
    return nullptr;
}

// A null start gives nullopt, while a search without a match gives an empty list. The start node
// is tested too, and an empty name matches every node.
std::optional<std::vector<Util::Node*>> Util::GetAllTransContains(Node* parentTrans,
                                                                  std::string_view name) {
    if (parentTrans == nullptr) {
        ErrorLog("[GetTrans error.]: " + std::string(name));
        return std::nullopt;
    }
    std::vector<Node*> out;
    m_queue_tran.clear();
    m_queue_tran.push_back(parentTrans);
    while (!m_queue_tran.empty()) {
        Node* node = m_queue_tran.front();
        m_queue_tran.pop_front();
        if (node->name().find(name) != std::string::npos) out.push_back(node);
        for (const auto& child : node->children())
            m_queue_tran.push_back(child.get());
    }
    return out;
}

// Goes depth first and tests the children, not the root itself. Below a match it does not look
// further, so nested nodes of the same name are not listed.
std::vector<Util::Node*> Util::GetAllTrans(Node* root, std::string_view tran_name) {
    std::vector<Node*> out;
    if (root == nullptr) return out;
    for (const auto& child : root->children()) {
        if (child->name() == tran_name) {
            out.push_back(child.get());
        } else {
            std::vector<Node*> below = GetAllTrans(child.get(), tran_name);
            out.insert(out.end(), below.begin(), below.end());
        }
    }
    return out;
}

void Util::GetAllTrans(Node* node, const std::vector<std::string>& needAddWidgetObj,
                       std::unordered_map<std::string, Node*>& res_hash) {
    if (node == nullptr) return;
    // A working copy from which each found name is struck off. The first node in breadth order
    // therefore wins, and the walk stops once every name is found. Names not found get no entry in
    // res_hash.
    std::vector<std::string> wanted = needAddWidgetObj;
    m_queue_tran.clear();
    m_queue_tran.push_back(node);
    while (!m_queue_tran.empty() && !wanted.empty()) {
        Node* at = m_queue_tran.front();
        m_queue_tran.pop_front();
        if (const auto it = std::find(wanted.begin(), wanted.end(), at->name());
            it != wanted.end()) {
            res_hash[at->name()] = at;
            wanted.erase(it);
        }
        for (const auto& child : at->children())
            m_queue_tran.push_back(child.get());
    }
}

// True when trans itself or a node below it bears one of the names. Each test runs GetTrans and so
// overwrites the shared queue.
bool Util::IsInExcludeList(const std::vector<std::string>& exclude_names, Node* trans) {
    for (const std::string& n : exclude_names)
        if (GetTrans(trans, n) != nullptr) return true;
    return false;
}

// Climbs from the child to the top, so descendants at any depth count, and a node counts as its
// own child.
bool Util::IsChild(const Node* parent, const Node* child) {
    if (parent == nullptr || child == nullptr) return false;
    for (const Node* at = child; at != nullptr; at = at->parent())
        if (at == parent) return true;
    return false;
}

std::string Util::GetHierarchy(const Node* obj) {
    if (obj == nullptr) return {};
    return "\"" + obj->Path() + "\"";
}

void Util::SetLayer(Node* obj, int layer) {
    if (obj == nullptr) return;
    obj->Walk([layer](Node& n) { n.SetLayer(layer); });
}

namespace {

// Sets the flag of each node in the tree, parents before children. The child count is read again
// at every step, so a list that changes during SetActive leaves no stale iterator.
void SwitchOnTree(Util::Node& node) {
    node.SetActive(true);
    for (size_t i = 0; i < node.children().size(); ++i)
        SwitchOnTree(*node.children()[i]);
}

// The reverse order of SwitchOnTree: the children are off before their parent.
void SwitchOffTree(Util::Node& node) {
    for (size_t i = 0; i < node.children().size(); ++i)
        SwitchOffTree(*node.children()[i]);
    node.SetActive(false);
}

}  // namespace

// Changes the whole tree, not just the node's own flag; any flags set individually below are
// overwritten. SetActiveSelf changes the one node alone.
void Util::SetActive(Node* obj, bool state) {
    if (obj == nullptr) {
        ErrorLog("[SetActive go null].");
        return;
    }
    if (state)
        SwitchOnTree(*obj);
    else
        SwitchOffTree(*obj);
}

// The node's own flag stays untouched; each child is switched with its whole tree.
void Util::SetActiveChildren(Node* obj, bool state) {
    if (obj == nullptr) {
        ErrorLog("[SetActive go null].");
        return;
    }
    for (size_t i = 0; i < obj->children().size(); ++i)
        SetActive(obj->children()[i].get(), state);
}

void Util::SetActiveSelf(Node* obj, bool state) {
    if (obj != nullptr) obj->SetActive(state);
}

// Asks for the state in the hierarchy rather than the node's own flag. A null node counts as
// inactive.
bool Util::GetActive(const Node* obj) {
    return obj != nullptr && obj->activeInHierarchy();
}

Util::Node* Util::AddChild(Node* parent) {
    Node* child = Node::Create("New Game Object", parent);
    // Without a parent the new node keeps the transform and layer it was created with.
    if (parent != nullptr) {
        child->SetLocalPosition(engine::Vec3::Zero());
        child->SetLocalRotation(engine::Quat::Identity());
        child->SetLocalScale(engine::Vec3::One());
        child->SetLayer(parent->layer());
    }
    return child;
}

Util::Node* Util::AddChild(Node* parent, const engine::TemplateRef& prefab) {
    Node* copy = engine::Templates::Instantiate(prefab.path, parent);
    // A failed instantiation is passed on as null. Without a parent the copy keeps the template's
    // own transform, layer and active state.
    if (copy == nullptr || parent == nullptr) return copy;
    copy->SetLocalPosition(engine::Vec3::Zero());
    copy->SetLocalRotation(engine::Quat::Identity());
    copy->SetLocalScale(engine::Vec3::One());
    const int layer = parent->layer();
    copy->Walk([layer](Node& o) { o.SetLayer(layer); });
    // Comes last, so the copy already has its place and layer when it is switched on.
    copy->SetActive(true);
    return copy;
}

// Returns the first enabled camera that sees the layer, in the order the scene manager lists them,
// or null.
engine::Camera* Util::FindCameraForLayer(int layer) {
    for (engine::Camera* camera : engine::SceneManager::FindObjectsOfType<engine::Camera>())
        if (camera->isActiveAndEnabled() && camera->SeesLayer(layer)) return camera;
    return nullptr;
}

// Strips "game::" first, then either "UI" or "engine::": "game::UIBag" gives "Bag", and
// "engine::Camera" gives "Camera".
std::string Util::TypeDisplayName(std::string_view fullName) {
    if (fullName.substr(0, 6) == "game::") fullName.remove_prefix(6);
    if (fullName.substr(0, 2) == "UI")
        fullName.remove_prefix(2);
    else if (fullName.substr(0, 8) == "engine::")
        fullName.remove_prefix(8);
    return std::string(fullName);
}

// Searches by name only while the kept handle yields no node. A failed search is not remembered,
// so the next call tries again.
Util::Node* Util::UI_root() {
    if (Node* kept = ui_root.Get()) return kept;
    Node* found = engine::SceneManager::Find("UI_root");
    if (found != nullptr) {
        ui_root = found;
    }
    return found;
}

}  // namespace game
