/*
 * Appends JSON members, each ending in a comma, to a caller's text buffer, so that a record grows
 * by successive calls without a temporary string for the numbers.
 */
#include "game/services/TWUtilJson.h"

#include <charconv>

namespace TovoGame {
namespace {

void AppendKey(std::string& ab, std::string_view key) {
    ab += '"';
    ab += key;
    ab += "\":";
}

template <class T>
void AppendNumber(std::string& ab, T value) {
    char digits[24];
    // result.ptr points just past the last digit written; the digits have no closing null, so the
    // append must be bounded by it.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    ab.append(digits, result.ptr);
}

}  // namespace

void TWUtilJson::AddJsonString(std::string& ab, std::string_view key, std::string_view value) {
    AppendKey(ab, key);
    ab += '"';
    ab += value;
    ab += "\",";
}

void TWUtilJson::AddJsonInt(std::string& ab, std::string_view key, int value) {
    AppendKey(ab, key);
    AppendNumber(ab, value);
    ab += ',';
}

void TWUtilJson::AddJsonLong(std::string& ab, std::string_view key, std::int64_t value) {
    AppendKey(ab, key);
    AppendNumber(ab, value);
    ab += ',';
}

}  // namespace TovoGame
