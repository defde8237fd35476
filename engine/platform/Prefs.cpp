/*
 * Keeps a typed key-value map in memory and mirrors it to a text file. Reads and writes go through
 * Loaded(), which fills the one shared Store whenever the file path differs from the one it was
 * last filled from. A setter changes the map and then hands it to Save(), which writes the whole
 * map out again. Exceptions from reading or writing the file are logged and not passed on, so
 * callers carry on with the values in memory.
 */
#include "engine/platform/Prefs.h"

#include <charconv>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/core/EngineContext.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One entry a line: "i<TAB>key<TAB>123" or "s<TAB>key<TAB>text", with backslash escapes for
// backslash, tab, line feed and carriage return, so any key or text survives a round trip.
constexpr std::string_view kHeader = "# greenhex preferences 1";

using Value = std::variant<int, std::string>;

// An empty loadedFrom means nothing has been loaded yet. The transparent std::less<> lets find()
// take a string_view without building a string.
struct Store {
    std::optional<fs::path> loadedFrom;
    std::map<std::string, Value, std::less<>> values;
};

Store& TheStore() {
    static Store store;
    return store;
}

// After the game's managers, which still write preferences as they go; the file keeps them.
const bool kResetRegistered = EngineContext::OnReset(ResetStage::Storage, [] { Prefs::Reset(); });

// Leaves no raw tab or line feed in the result, so those two can only be separators in the file: a
// key of "a", tab, "b" is written as a\tb.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses Escape(). A backslash at the very end, or one before a character Escape() does not
// produce, gives nullopt, and the caller then rejects the line.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Adds the entries of a file's text to the store. A bad line costs only itself, and when a key
// appears twice the later line wins.
void Parse(const fs::path& file, std::string_view text, Store& store) {
    int lineNo = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed is still read: substr() took the rest of the text, and
        // clearing the text here ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const size_t tab1 = line.find('\t');
        // Without a first tab the second search is skipped, as npos + 1 would wrap to 0 and search
        // from the start.
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        std::optional<std::string> key, value;
        if (tab2 != std::string_view::npos) {
            key = Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1));
            value = Unescape(line.substr(tab2 + 1));
        }
        const std::string_view kind = line.substr(0, tab1);
        bool ok = key && value && (kind == "i" || kind == "s");
        if (ok && kind == "i") {
            int number = 0;
            const auto [ptr, ec] =
                std::from_chars(value->data(), value->data() + value->size(), number);
            // The number must fill the whole value: "12x" stops at the x and is refused, and so
            // are an empty value and one too large for an int.
            ok = ec == std::errc{} && ptr == value->data() + value->size();
            if (ok) store.values[*key] = number;
        } else if (ok) {
            store.values[*key] = std::move(*value);
        }
        if (!ok)
            Log::Warning(
                Format("%s:%d: warning: unreadable preference line skipped", file.c_str(), lineNo));
    }
}

Store& Loaded() {
    Store& store = TheStore();
    const fs::path file = Prefs::FilePath();
    if (store.loadedFrom == file) return store;
    store.values.clear();
    // Noted before reading, so a missing or unreadable file counts as loaded with no entries and
    // is not tried again at every access.
    store.loadedFrom = file;
    std::error_code ec;
    if (!fs::exists(file, ec)) return store;
    try {
        Parse(file, Files::ReadText(file), store);
    } catch (const std::exception& e) {
        Log::Warning(Format("preferences not read: %s", e.what()));
    }
    return store;
}

// Needs a store that came from Loaded(), since loadedFrom is dereferenced without a check. Entries
// come out in key order, for example "i", tab, "lives", tab, "3".
void Save(const Store& store) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : store.values) {
        if (const int* number = std::get_if<int>(&value))
            text += "i\t" + Escape(key) + '\t' + std::to_string(*number) + '\n';
        else
            text += "s\t" + Escape(key) + '\t' + Escape(std::get<std::string>(value)) + '\n';
    }
    try {
        Files::CreateDirectories(store.loadedFrom->parent_path());
        Files::WriteAtomic(*store.loadedFrom, text);
    } catch (const std::exception& e) {
        // The value stays in memory for this run; only its persistence is lost.
        Log::Warning(Format("preferences not saved: %s", e.what()));
    }
}

}  // namespace

bool Prefs::HasKey(std::string_view key) {
    const Store& store = Loaded();
    return store.values.find(key) != store.values.end();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const Store& store = Loaded();
    const auto it = store.values.find(key);
    if (it == store.values.end()) return defaultValue;
    const int* number = std::get_if<int>(&it->second);
    return number != nullptr ? *number : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Store& store = Loaded();
    const auto it = store.values.find(key);
    if (it == store.values.end()) return std::string(defaultValue);
    const std::string* text = std::get_if<std::string>(&it->second);
    return text != nullptr ? *text : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    Store& store = Loaded();
    // Replaces the old value whatever its kind, so a key that held text holds an int afterwards.
    store.values.insert_or_assign(std::string(key), value);
    Save(store);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Store& store = Loaded();
    store.values.insert_or_assign(std::string(key), std::string(value));
    Save(store);
}

void Prefs::DeleteKey(std::string_view key) {
    Store& store = Loaded();
    const auto it = store.values.find(key);
    // An absent key leaves before Save(), so the file is not rewritten for nothing.
    if (it == store.values.end()) return;
    store.values.erase(it);
    Save(store);
}

fs::path Prefs::FilePath() {
    return Paths::PersistentDataPath() / "prefs.txt";
}

void Prefs::Reset() {
    // Writes nothing to disk; a value whose save failed earlier is lost here.
    TheStore() = Store{};
}

}  // namespace engine
