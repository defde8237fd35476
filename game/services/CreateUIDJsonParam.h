#pragma once

#include <cstdint>
#include <string>

namespace TovoGame {

/// The payload of the first-launch statistics event.
struct CreateUIDJsonParam {
    std::int64_t ctime = 0;  // Unix seconds when the event was sent
    int user_type = 0;
    int device_level = 0;

    /// Compact JSON, members in field order: {"ctime":N,"user_type":0,"device_level":0}.
    [[nodiscard]] std::string ToJson() const;
};

}  // namespace TovoGame
