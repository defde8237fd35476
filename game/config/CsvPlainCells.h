#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace CsvHelper {

/// Reads the cells of one data line straight from its text, for a large table whose lines
/// nearly all have one plain form: each reader takes only the strictest form of its cell,
/// which the cell readers of CsvEx read to the same value with no note, and fails on
/// anything else (blanks, empty parts, a double quote, long numbers), so that the line is
/// left to the split and the cell readers, which know every rule. Nothing is written
/// anywhere until the whole line has read.
///
/// `*end` must be readable and 0 (the end of the std::string holding the text): a run of
/// digits or any other cell stops there with no test of the position per byte. A 0 inside
/// the text stops a cell too, and the line is then not plain.
class CsvPlainCells {
public:
    CsvPlainCells(const char* line, const char* end) : m_p(line), m_end(end) {}

    /// Where reading stopped.
    const char* Position() const { return m_p; }
    /// The "," between two cells.
    bool Comma() { return Separator(','); }
    /// `sep` between two cells or two parts of one.
    bool Separator(char sep) { return *m_p == sep ? (++m_p, true) : false; }
    /// At the line's break or the text's end: the line had no more cells.
    bool AtLineEnd() const { return m_p == m_end || *m_p == '\n' || *m_p == '\r'; }

    /// An optional sign and one to nine digits (nine cannot overflow an int; a longer run
    /// wraps the unsigned sum harmlessly and is refused).
    bool Int(int& value) {
        const char* p = m_p;
        const bool negative = *p == '-';
        p += negative || *p == '+';
        const char* const digits = p;
        uint32_t v = 0;
        for (uint32_t d; (d = static_cast<unsigned char>(*p) - uint32_t{'0'}) < 10; ++p)
            v = v * 10 + d;
        if (static_cast<size_t>(p - digits) - 1 >= 9) return false;  // none, or over nine
        value = negative ? -static_cast<int>(v) : static_cast<int>(v);
        m_p = p;
        return true;
    }
    /// "1" or "0", or nothing (false).
    bool Bool(bool& value) {
        value = *m_p == '1';
        m_p += *m_p == '1' || *m_p == '0';
        return true;
    }
    /// Integers with `sep` between them, into `out` (room for `room`), or an empty cell.
    bool IntList(char sep, int* out, size_t room, size_t& count) {
        count = 0;
        if (m_p == m_end || *m_p == ',' || *m_p == '\n' || *m_p == '\r') return true;
        while (count < room && Int(out[count])) {
            ++count;
            if (*m_p != sep) return true;
            ++m_p;
        }
        return false;
    }
    /// The last cell as text: no "," (a further cell) and no double quote.
    bool LastText(std::string_view& text) {
        const char* p = m_p;
        while (*p != ',' && *p != '"' && *p != '\n' && *p != '\r' && *p != '\0')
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
