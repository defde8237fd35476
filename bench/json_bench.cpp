// Parse and print speed of the engine's JSON codec against RapidJSON (DOM), nlohmann/json
// and simdjson (DOM, and On-Demand with every value visited), and yyjson when
// tools/fetch-yyjson.sh has fetched it, on three generated documents
// shaped like the usual benchmark files:
//   feed    - a social-media feed: nested tables of short strings, Unicode, ids (~630 KB)
//   coords  - polygon coordinates: long arrays of 17-digit doubles (~2 MB)
//   catalog - an event catalogue: many small tables of integers (~1.7 MB)
// Throughput is input bytes per second for parsing and output bytes per second for printing
// (compact). The comparison libraries are used here only; the game never links them.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#if GREENHEX_BENCH_YYJSON
#include <yyjson.hpp>
#endif

#include "engine/json/Parser.h"
#include "engine/json/Printer.h"

namespace {

// ---- deterministic document text ----

class Rng {
public:
    // Each document uses its own fixed seed, so its text is the same on every run and results can
    // be compared.
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t Next() {
        // A linear congruential step; unsigned overflow supplies the modulus of 2^64. The low bits
        // of such a generator repeat with short periods, so 17 of them are dropped and 47 remain.
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return m_state >> 17;
    }
    // Gives 0 to n - 1. n must be positive: zero would divide by zero, and a negative value would
    // turn into a huge unsigned one.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // Stays below 1, since the largest remainder is 1000000006.
    double Unit() { return static_cast<double>(Next() % 1000000007ull) / 1000000007.0; }

private:
    uint64_t m_state;
};

// A text writer with optional indentation, so the documents look like the files people
// benchmark (twitter.json and citm_catalog.json are indented, canada.json is not).
class Emitter {
public:
    // The indent is in spaces per level; 0 writes everything on one line with no space after
    // colons.
    explicit Emitter(int indent) : m_indent(indent) {}

    // The separator belongs to the parent, so it is written before the new level is pushed.
    void Open(char c) {
        Separate();
        out += c;
        m_first.push_back(true);
    }
    // Needs a matching Open, as the level stack must not be empty. The bracket kind is not
    // checked, so the caller has to pass the right one.
    void Close(char c) {
        const bool empty = m_first.back();
        m_first.pop_back();
        // The level is already popped, which lines the bracket up with its parent's members. An
        // empty container gets no line break and comes out as [] or {}.
        if (!empty) NewLine();
        out += c;
    }
    // A key must be followed by exactly one value. At indent 0, Open('{'), Key("a"), Int(1),
    // Key("b"), Int(2), Close('}') gives {"a":1,"b":2}.
    void Key(const std::string& k) {
        Separate();
        Quoted(k);
        out += m_indent ? ": " : ":";
        m_afterKey = true;
    }
    void Str(const std::string& s) {
        Separate();
        Quoted(s);
    }
    // The text goes in unescaped and unquoted, so it must already be a valid JSON value, such as
    // null, true or a formatted number.
    void Raw(const std::string& s) {
        Separate();
        out += s;
    }
    void Int(int64_t v) { Raw(std::to_string(v)); }
    void Member(const std::string& k, const std::string& v) {
        Key(k);
        Str(v);
    }
    void MemberRaw(const std::string& k, const std::string& v) {
        Key(k);
        Raw(v);
    }
    void MemberInt(const std::string& k, int64_t v) {
        Key(k);
        Int(v);
    }

    std::string out;

private:
    // Runs before every key, value and opening bracket. A value right after its key needs nothing,
    // nor does the root; any other item gets a comma unless it is the first of its container, then
    // a new line.
    void Separate() {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_first.empty()) return;
        if (!m_first.back()) out += ',';
        m_first.back() = false;
        NewLine();
    }
    void NewLine() {
        if (!m_indent) return;
        out += '\n';
        // The depth is the number of open containers: two levels at indent 2 give four spaces.
        out.append(m_first.size() * static_cast<size_t>(m_indent), ' ');
    }
    // Escapes quotes, backslashes and newlines only. Other control characters must not be passed
    // in, since JSON does not allow them raw. UTF-8 bytes go through unchanged.
    void Quoted(const std::string& s) {
        out += '"';
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            out += c;
        }
        out += '"';
    }

    int m_indent;
    // Set by Key and cleared by the next Separate, so that the value stays on its key's line.
    bool m_afterKey = false;
    // One flag per open container, true until its first item is written.
    std::vector<bool> m_first;
};

std::string Words(Rng& rng, int count) {
    // Mixes plain ASCII with multi-byte UTF-8, so string scanning meets both. The entry with
    // doubled backslashes holds literal backslashes, which Quoted escapes again: a parser finds an
    // escaped backslash there, not a Unicode escape.
    static const char* kWords[] = {"hexagon",
                                   "build",
                                   "merge",
                                   "cloud",
                                   "river",
                                   "\xE5\x90\x8D\xE5\x89\x8D",
                                   "\xE5\x89\x8D\xE7\x94\xB0",
                                   "\xE3\x81\x82\xE3\x82\x86\xE3\x81\xBF",
                                   "\xE7\xAC\xAC\xE4\xB8\x80\xE5\x8D\xB0\xE8\xB1\xA1",
                                   "\xF0\x9F\x98\x80",
                                   "#RT",
                                   "@friend",
                                   "\\u3042\\u3044",
                                   "caf\xC3\xA9",
                                   "na\xC3\xAFve",
                                   "tower",
                                   "\xE2\x99\xAA",
                                   "\xE4\xB8\xAD\xE6\x96\x87"};
    std::string s;
    for (int i = 0; i < count; ++i) {
        // About one gap in seven is a newline, which Quoted writes as an escape, so some strings
        // cannot be taken over byte for byte.
        if (i) s += rng.Below(7) == 0 ? "\n" : " ";
        s += kWords[rng.Below(static_cast<int>(std::size(kWords)))];
    }
    return s;
}

// The order of the rng calls is part of the document: adding, removing or moving one changes all
// the random content after it, and results no longer compare with earlier runs.
std::string Feed() {
    Rng rng(11);
    Emitter e(2);
    e.Open('{');
    e.Key("statuses");
    e.Open('[');
    for (int i = 0; i < 315; ++i) {
        // These ids lie between 2^58 and 2^59, where neighbouring doubles are 64 apart, so a
        // parser has to keep them as 64-bit integers to be exact.
        const int64_t id = 505874924095815681LL + i * 977;
        e.Open('{');
        e.Key("metadata");
        e.Open('{');
        e.Member("result_type", "recent");
        e.Member("iso_language_code", "ja");
        e.Close('}');
        e.Member("created_at", "Sun Aug 31 00:29:15 +0000 2014");
        e.MemberInt("id", id);
        e.Member("id_str", std::to_string(id));
        e.Member("text", Words(rng, 8 + rng.Below(20)));
        e.Member("source",
                 "<a href=\"http://twitter.com/download/iphone\" rel=\"nofollow\">"
                 "Twitter for iPhone</a>");
        e.MemberRaw("truncated", "false");
        // Written raw so that the id is a number, not a string; about half the statuses get null
        // instead.
        e.MemberRaw("in_reply_to_status_id", rng.Below(2) ? "null" : std::to_string(id - 5));
        e.Key("user");
        e.Open('{');
        e.MemberInt("id", 1186275104 + i);
        e.Member("name", Words(rng, 2));
        e.Member("screen_name", "user_" + std::to_string(rng.Below(100000)));
        e.Member("location", Words(rng, 1));
        e.Member("description", Words(rng, 6 + rng.Below(12)));
        e.MemberRaw("url", "null");
        e.Key("entities");
        e.Open('{');
        e.Key("description");
        e.Open('{');
        e.Key("urls");
        // Opened and closed at once to put an empty array into every user.
        e.Open('[');
        e.Close(']');
        e.Close('}');
        e.Close('}');
        e.MemberRaw("protected", "false");
        e.MemberInt("followers_count", rng.Below(5000));
        e.MemberInt("friends_count", rng.Below(5000));
        e.MemberInt("listed_count", rng.Below(50));
        e.Member("created_at", "Mon Feb 13 14:00:58 +0000 2012");
        e.MemberInt("favourites_count", rng.Below(3000));
        e.MemberRaw("utc_offset", "null");
        e.MemberRaw("geo_enabled", rng.Below(2) ? "true" : "false");
        e.MemberRaw("verified", "false");
        e.MemberInt("statuses_count", rng.Below(20000));
        e.Member("lang", "ja");
        e.Member("profile_background_color", "C0DEED");
        e.Member("profile_image_url", "http://pbs.twimg.com/profile_images/" +
                                          std::to_string(rng.Next() % 1000000) + "/normal.jpeg");
        e.MemberRaw("default_profile", "true");
        e.Close('}');
        e.MemberRaw("geo", "null");
        e.MemberInt("retweet_count", rng.Below(100));
        e.MemberInt("favorite_count", rng.Below(100));
        e.Key("entities");
        e.Open('{');
        e.Key("hashtags");
        e.Open('[');
        // The count is drawn once, when the loop starts, and is 0 to 2, so some statuses have an
        // empty hashtag array.
        for (int h = rng.Below(3); h > 0; --h) {
            e.Open('{');
            e.Member("text", Words(rng, 1));
            e.Key("indices");
            e.Open('[');
            e.Int(rng.Below(50));
            // The second index is 50 to 99 and the first 0 to 49, so the pair is always in
            // ascending order.
            e.Int(50 + rng.Below(50));
            e.Close(']');
            e.Close('}');
        }
        e.Close(']');
        e.Key("user_mentions");
        e.Open('[');
        for (int m = rng.Below(3); m > 0; --m) {
            e.Open('{');
            e.Member("screen_name", "friend_" + std::to_string(rng.Below(1000)));
            e.Member("name", Words(rng, 2));
            // At most 2000999999, which still fits a 32-bit int.
            e.MemberInt("id", 2000000000 + rng.Below(1000000));
            e.Key("indices");
            e.Open('[');
            e.Int(0);
            e.Int(9);
            e.Close(']');
            e.Close('}');
        }
        e.Close(']');
        e.Close('}');
        e.MemberRaw("favorited", "false");
        e.MemberRaw("retweeted", "false");
        e.Member("lang", "ja");
        e.Close('}');
    }
    e.Close(']');
    e.Key("search_metadata");
    e.Open('{');
    e.MemberRaw("completed_in", "0.087");
    e.MemberInt("max_id", 505874924095815681LL);
    e.Member("query", "%E4%B8%80");
    e.MemberInt("count", 100);
    e.Close('}');
    e.Close('}');
    return e.out;
}

// Written without indentation. The 480 rings of 110 points make 105,600 numbers, so number parsing
// and printing dominate this document.
std::string Coords() {
    Rng rng(22);
    Emitter e(0);
    e.Open('{');
    e.Member("type", "FeatureCollection");
    e.Key("features");
    e.Open('[');
    e.Open('{');
    e.Member("type", "Feature");
    e.Key("properties");
    e.Open('{');
    e.Member("name", "Canada");
    e.Close('}');
    e.Key("geometry");
    e.Open('{');
    e.Member("type", "Polygon");
    e.Key("coordinates");
    e.Open('[');
    // The position carries over from point to point and from ring to ring, so the whole document
    // is one random walk.
    double x = -65.613616999999977, y = 43.420273000000009;
    // The walk moves at most 528 from its start, so the longest text is a sign, three digits, the
    // point and 15 decimals: 20 characters and the terminator.
    char text[32];
    for (int ring = 0; ring < 480; ++ring) {
        e.Open('[');
        for (int p = 0; p < 110; ++p) {
            // Unit() - 0.5 lies in [-0.5, 0.5), so one step moves a coordinate by at most 0.01
            // either way.
            x += (rng.Unit() - 0.5) * 0.02;
            y += (rng.Unit() - 0.5) * 0.02;
            e.Open('[');
            // Fixed 15 decimals behind two integer digits give 17 significant digits, the most a
            // double needs to survive a round trip.
            std::snprintf(text, sizeof text, "%.15f", x);
            e.Raw(text);
            std::snprintf(text, sizeof text, "%.15f", y);
            e.Raw(text);
            e.Close(']');
        }
        e.Close(']');
    }
    e.Close(']');
    e.Close('}');
    e.Close('}');
    e.Close(']');
    e.Close('}');
    return e.out;
}

std::string Catalog() {
    Rng rng(33);
    Emitter e(4);
    e.Open('{');
    e.Key("areaNames");
    e.Open('{');
    // The keys run from 205705993 to 205706292, the same range the areaId values are drawn from
    // below, so each of those refers to a listed area.
    for (int i = 0; i < 300; ++i)
        e.Member(std::to_string(205705993 + i), "Arri\xC3\xA8re-sc\xC3\xA8ne " + std::to_string(i));
    e.Close('}');
    e.Key("events");
    e.Open('{');
    for (int i = 0; i < 900; ++i) {
        // Ids are 13 apart: i = 2 gives 138586367. The performances pick their eventId by the same
        // formula over the same 900 events, so the two must change together.
        const int id = 138586341 + i * 13;
        e.Key(std::to_string(id));
        e.Open('{');
        e.MemberRaw("description", "null");
        e.MemberInt("id", id);
        // Two in three are null. The path carries its own quotes because MemberRaw adds none.
        e.MemberRaw("logo", rng.Below(3) ? "null" : "\"/images/UE0AAAAACEKo6QAAAAZDSVRN\"");
        e.Member("name", "Concert " + std::to_string(rng.Below(10000)));
        e.Key("subTopicIds");
        e.Open('[');
        // Draws 1 to 4 entries, so this array is never empty.
        for (int k = 1 + rng.Below(4); k > 0; --k)
            e.Int(337184269 + rng.Below(100));
        e.Close(']');
        e.MemberRaw("subjectCode", "null");
        e.MemberRaw("subtitle", "null");
        e.Key("topicIds");
        e.Open('[');
        for (int k = 1 + rng.Below(3); k > 0; --k)
            e.Int(324846099 + rng.Below(100));
        e.Close(']');
        e.Close('}');
    }
    e.Close('}');
    e.Key("performances");
    e.Open('[');
    for (int i = 0; i < 650; ++i) {
        e.Open('{');
        e.MemberInt("eventId", 138586341 + rng.Below(900) * 13);
        e.MemberInt("id", 339887544 + i);
        e.MemberRaw("logo", "null");
        e.MemberRaw("name", "null");
        e.Key("prices");
        e.Open('[');
        for (int k = 1 + rng.Below(3); k > 0; --k) {
            e.Open('{');
            // Ranges from 9000 to 98999, so the amounts have four or five digits.
            e.MemberInt("amount", 9000 + rng.Below(90000));
            e.MemberInt("audienceSubCategoryId", 337100890);
            e.MemberInt("seatCategoryId", 338937295 + rng.Below(10));
            e.Close('}');
        }
        e.Close(']');
        e.Key("seatCategories");
        e.Open('[');
        for (int k = 1 + rng.Below(3); k > 0; --k) {
            e.Open('{');
            e.Key("areas");
            e.Open('[');
            // Up to six areas in each of up to three categories make this the deepest nesting in
            // the catalogue, each area closing with an empty array.
            for (int a = 1 + rng.Below(6); a > 0; --a) {
                e.Open('{');
                e.MemberInt("areaId", 205705993 + rng.Below(300));
                e.Key("blockIds");
                e.Open('[');
                e.Close(']');
                e.Close('}');
            }
            e.Close(']');
            e.MemberInt("seatCategoryId", 338937295 + rng.Below(10));
            e.Close('}');
        }
        e.Close(']');
        e.MemberRaw("seatMapImage", "null");
        // Needs 64 bits: the values run from 1372701600000 to 1373701599000, in steps of 1000.
        e.MemberInt("start", 1372701600000LL + rng.Below(1000000) * 1000LL);
        e.Member("venueCode", "PLEYEL_PLEYEL");
        e.Close('}');
    }
    e.Close(']');
    e.Close('}');
    return e.out;
}

// The first call builds all three documents, and every caller makes it before its timed loop. The
// texts live until the program ends, so the references stay valid. The index must be 0 to 2; it is
// not checked.
const std::string& Document(int which) {
    static const std::string kDocs[] = {Feed(), Coords(), Catalog()};
    return kDocs[which];
}

// ---- parse ----

void ParseGreenhex(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    // One parser serves all iterations, so its construction is not timed. The root goes out of
    // scope inside the loop, so letting go of the tree is.
    engine::json::Parser parser;
    for (auto _ : state) {
        engine::json::NodePtr root = parser.Load(text);
        if (!root) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root.get());
    }
    // Counts input bytes, so the rate depends on the document's size and not on how a library
    // stores it.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ParseRapidJson(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Created anew in each pass, so setting up and freeing the document's allocator is part of
        // the time.
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(&doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ParseNlohmann(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Bad input makes this throw, so there is no error branch as in the other parsers.
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(&doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ParseSimdjson(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    // simdjson reads past the end of the text and needs padding there. The padded copy is made
    // once, outside the timing.
    const simdjson::padded_string padded(text);
    // The parser owns the parsed data and reuses its buffers; an element is only a view that the
    // next parse invalidates.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(&doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// On-Demand parses lazily: visiting every value (keys unescaped, strings, numbers as
// doubles) makes it do the work a tree parse does.
size_t Visit(simdjson::ondemand::value v) {
    using simdjson::ondemand::json_type;
    // Starts at 1 for the value itself and adds something from each read, so the work has a result
    // the compiler must keep. For {"a":[1,"xy"]}: the number gives 2, the string 3, the array 6
    // and the object 1 + 1 + 6 = 8.
    size_t n = 1;
    switch (v.type().value()) {
        case json_type::object:
            for (auto field : v.get_object()) {
                // On-Demand moves forward through the text, so the key has to be read before its
                // value.
                n += field.unescaped_key().value().size();
                n += Visit(field.value());
            }
            break;
        case json_type::array:
            for (auto element : v.get_array())
                n += Visit(element.value());
            break;
        case json_type::string:
            n += v.get_string().value().size();
            break;
        case json_type::number:
            // The comparison adds only 0 or 1, but it forces the number to be converted. Integers
            // are read as doubles too.
            n += v.get_double().value() > 0;
            break;
        case json_type::boolean:
            n += v.get_bool().value();
            break;
        case json_type::null:
            n += v.is_null();
            break;
    }
    return n;
}

void ParseSimdjsonOnDemand(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    const simdjson::padded_string padded(text);
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        // The document is a cursor over the padded text and the parser's buffers, so both must
        // outlive it. Most of the parsing happens inside Visit.
        simdjson::ondemand::document doc = parser.iterate(padded);
        benchmark::DoNotOptimize(Visit(doc.get_value().value()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

#if GREENHEX_BENCH_YYJSON
void ParseYyjson(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        duckdb_yyjson::yyjson_doc* doc =
            duckdb_yyjson::yyjson_read(text.data(), text.size(), duckdb_yyjson::YYJSON_READ_NOFLAG);
        if (!doc) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc);
        // yyjson documents are freed by hand; doing it in the loop also times the release, as the
        // scoped trees of the other libraries do.
        duckdb_yyjson::yyjson_doc_free(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
#endif

// ---- print (compact) ----

void PrintGreenhex(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    // Parsed once, before the timing. The temporary parser is gone after this line, while the tree
    // is used throughout the loop.
    engine::json::NodePtr root = engine::json::Parser().Load(text);
    engine::json::Printer printer;
    // Sums the printed sizes, because compact output is shorter than the indented input and the
    // input size would overstate the rate.
    size_t bytes = 0;
    for (auto _ : state) {
        std::optional<std::string> out = printer.String(*root);
        bytes += out->size();
        benchmark::DoNotOptimize(out->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void PrintRapidJson(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    rapidjson::StringBuffer buffer;
    size_t bytes = 0;
    for (auto _ : state) {
        // Clear keeps the buffer's memory, so later passes write into space already allocated,
        // while the other printers return a new string each time.
        buffer.Clear();
        // A writer tracks the nesting of one root value, so each pass needs a new one.
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        bytes += buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void PrintNlohmann(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    const nlohmann::json doc = nlohmann::json::parse(text);
    size_t bytes = 0;
    for (auto _ : state) {
        // dump() without an indent argument prints the compact form.
        std::string out = doc.dump();
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void PrintSimdjson(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    const simdjson::padded_string padded(text);
    // Must stay alive as long as doc, which only points into the parser's memory.
    simdjson::dom::parser parser;
    simdjson::dom::element doc = parser.parse(padded).value();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = simdjson::to_string(doc);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

#if GREENHEX_BENCH_YYJSON
void PrintYyjson(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    duckdb_yyjson::yyjson_doc* doc =
        duckdb_yyjson::yyjson_read(text.data(), text.size(), duckdb_yyjson::YYJSON_READ_NOFLAG);
    size_t bytes = 0;
    for (auto _ : state) {
        size_t size = 0;
        // The caller owns the returned buffer and has to free it in every pass. The reported size
        // leaves out the terminating zero.
        char* out = duckdb_yyjson::yyjson_write(doc, duckdb_yyjson::YYJSON_WRITE_NOFLAG, &size);
        if (!out) state.SkipWithError("print failed");
        bytes += size;
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    duckdb_yyjson::yyjson_doc_free(doc);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
#endif

// Registers one run per index that Document accepts. Applied to every benchmark here, so the
// libraries are compared on the same inputs. A new document needs a higher limit here as well.
void Documents(benchmark::internal::Benchmark* b) {
    b->ArgName("doc");
    for (int i = 0; i < 3; ++i)
        b->Arg(i);
}

}  // namespace

// doc:0 feed, doc:1 coords, doc:2 catalog
BENCHMARK(ParseGreenhex)->Apply(Documents);
BENCHMARK(ParseRapidJson)->Apply(Documents);
BENCHMARK(ParseNlohmann)->Apply(Documents);
BENCHMARK(ParseSimdjson)->Apply(Documents);
BENCHMARK(ParseSimdjsonOnDemand)->Apply(Documents);
#if GREENHEX_BENCH_YYJSON
// Under the same condition as the function, which does not exist without it.
BENCHMARK(ParseYyjson)->Apply(Documents);
#endif
// The printers take the same document numbers, but their rates count output bytes, so they are not
// comparable with the parse rates above.
BENCHMARK(PrintGreenhex)->Apply(Documents);
BENCHMARK(PrintRapidJson)->Apply(Documents);
BENCHMARK(PrintNlohmann)->Apply(Documents);
BENCHMARK(PrintSimdjson)->Apply(Documents);
#if GREENHEX_BENCH_YYJSON
BENCHMARK(PrintYyjson)->Apply(Documents);
#endif
