#pragma once

#include <chrono>
#include <cstdint>

namespace game {

/// Unix clock readings used by logging and statistics.
class TimerManager {
public:
    /// Whole seconds since 1970-01-01 00:00:00 UTC.
    static int64_t UnixTime();
    /// Whole milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t AccUnixTime();

    static int64_t UnixTime(std::chrono::system_clock::time_point now);
    static int64_t AccUnixTime(std::chrono::system_clock::time_point now);
};

}  // namespace game
