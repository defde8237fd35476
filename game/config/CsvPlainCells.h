#pragma once

#include <cstddef>
#include <string_view>

namespace CsvHelper {

/// Reads the cells of one data line straight from its text, for a large table whose lines
/// nearly all have one plain form: each reader takes only the strictest form of its cell,
/// which the cell readers of CsvEx read to the same value with no note, and fails on
/// anything else (blanks, empty parts, a double quote, long numbers), so that the line is
/// left to the split and the cell readers, which know every rule. Nothing is written
/// anywhere until the whole line has read.
class CsvPlainCells {
public:
    CsvPlainCells(const char* line, const char* end) : m_p(line), m_end(end) {}

    /// Where reading stopped.
    const char* Position() const { return m_p; }
    /// The "," between two cells.
    bool Comma() { return Separator(','); }
    /// `sep` between two cells or two parts of one.
    bool Separator(char sep) { return m_p < m_end && *m_p == sep ? (++m_p, true) : false; }
    /// At the line's break or the text's end: the line had no more cells.
    bool AtLineEnd() const { return m_p == m_end || *m_p == '\n' || *m_p == '\r'; }

    /// An optional sign and one to nine digits (nine cannot overflow).
    bool Int(int& value) {
        const char* p = m_p;
        const bool negative = p < m_end && *p == '-';
        if (p < m_end && (*p == '-' || *p == '+')) ++p;
        const char* const digits = p;
        auto digit = [this](const char* at) {
            return at < m_end && static_cast<unsigned char>(*at - '0') < 10;
        };
        int v = 0;
        while (p - digits < 9 && digit(p))
            v = v * 10 + (*p++ - '0');
        if (p == digits || digit(p)) return false;
        value = negative ? -v : v;
        m_p = p;
        return true;
    }
    /// "1" or "0", or nothing (false).
    bool Bool(bool& value) {
        value = m_p < m_end && *m_p == '1';
        if (m_p < m_end && (*m_p == '1' || *m_p == '0')) ++m_p;
        return true;
    }
    /// Integers with `sep` between them, into `out` (room for `room`), or an empty cell.
    bool IntList(char sep, int* out, size_t room, size_t& count) {
        count = 0;
        if (m_p == m_end || *m_p == ',' || *m_p == '\n' || *m_p == '\r') return true;
        while (count < room && Int(out[count])) {
            ++count;
            if (m_p == m_end || *m_p != sep) return true;
            ++m_p;
        }
        return false;
    }
    /// The last cell as text: no "," (a further cell) and no double quote.
    bool LastText(std::string_view& text) {
        const char* p = m_p;
        while (p < m_end && *p != ',' && *p != '"' && *p != '\n' && *p != '\r')
            ++p;
        text = {m_p, static_cast<size_t>(p - m_p)};
        m_p = p;
        return AtLineEnd();
    }

private:
    const char* m_p;
    const char* const m_end;
};

}  // namespace CsvHelper
