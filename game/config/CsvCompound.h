#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/CsvEx.h"

namespace CsvHelper {

/// Reading of compound cells ("a:b|c:d"): items split at "|", parts at ":". Each integer
/// part reads like GetIntData (0 when unreadable). Faults the game passes over silently
/// are noted on the table for content tools.
class CsvCompound {
public:
    /// Splits at every `sep`; an empty text is one empty part.
    static std::vector<std::string_view> Split(std::string_view text, char sep) {
        std::vector<std::string_view> parts;
        CsvEx::Split(text, sep, parts);
        return parts;
    }

    /// True when `item` splits at ":" into exactly two parts (one ":" and no other), which
    /// then go to `first` and `second`.
    static bool SplitPair(std::string_view item, std::string_view& first,
                          std::string_view& second) {
        const auto colon = std::find(item.begin(), item.end(), ':');
        if (colon == item.end() || std::find(colon + 1, item.end(), ':') != item.end())
            return false;
        const size_t at = static_cast<size_t>(colon - item.begin());
        first = item.substr(0, at);
        second = item.substr(at + 1);
        return true;
    }

    /// The part as an integer, or 0 (noted when the part is not empty).
    static int Int(const CsvEx& csv, std::string_view part) {
        int v = 0;
        if (CsvEx::TryParseInt(part, v)) return v;
        if (!part.empty() && csv.HasNoteSink()) NoteInt(csv, part);
        return 0;
    }

    /// A "delay:event|delay:event" cell (delays in milliseconds, read as seconds) into pairs
    /// with `delayTime` and `eventId`. An empty cell gives none; a malformed item gives a
    /// pair of defaults.
    template <class Pair>
    static std::vector<Pair> DelayEvents(const CsvEx& csv, int row, int col) {
        std::vector<Pair> pairs;
        const std::string_view cell = csv.GetData(row, col);
        if (cell.empty()) return pairs;
        for (std::string_view item : Split(cell, '|')) {
            Pair pair;
            const auto parts = Split(item, ':');
            if (parts.size() == 2) {
                pair.delayTime = static_cast<float>(Int(csv, parts[0])) / 1000.0f;
                pair.eventId = Int(csv, parts[1]);
            } else {
                NoteItem(csv, col, item, "delay:event");
            }
            pairs.push_back(pair);
        }
        return pairs;
    }

    static void NoteInt(const CsvEx& csv, std::string_view part);

    /// Notes a malformed item that the game reads as its default without a message.
    static void NoteItem(const CsvEx& csv, int col, std::string_view item, const char* expected) {
        if (!csv.HasNoteSink()) return;
        const std::string name = static_cast<size_t>(col) < csv.m_strArrEName.size()
                                     ? csv.m_strArrEName[static_cast<size_t>(col)]
                                     : std::string();
        csv.Note("column " + std::to_string(col) + " (" + name + "): item '" + std::string(item) +
                 "' is not " + expected + "; reads as the default");
    }
};

}  // namespace CsvHelper
