#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// Device performance classes. Android figures come from the platform's device figures,
/// iOS ones from the model text; any other platform is none of the three. The classes
/// overlap at their edges: callers test them in their own order.
class TWUtil {
public:
    static bool IsLowProfileDevice();
    static bool IsMediumProfileDevice();
    static bool IsHighProfileDevice();

    // Hand-written JSON members of the remote log records. Every member ends with a comma;
    // the caller removes the last one before closing the brace. Values are not escaped.
    static void AddJsonString(std::string& ab, std::string_view key, std::string_view value);
    static void AddJsonInt(std::string& ab, std::string_view key, int value);
    static void AddJsonLong(std::string& ab, std::string_view key, std::int64_t value);
};

}  // namespace game
