#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace TovoGame {

// Hand-written JSON members of the log records. Every member ends with a comma; the
// caller removes the last one before closing the brace. Values are not escaped.
struct TWUtilJson {
    static void AddJsonString(std::string& ab, std::string_view key, std::string_view value);
    static void AddJsonInt(std::string& ab, std::string_view key, int value);
    static void AddJsonLong(std::string& ab, std::string_view key, std::int64_t value);
};

}  // namespace TovoGame
