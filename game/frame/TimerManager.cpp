/*
 * Reads the system clock as Unix time. The overloads without an argument pass the current time to
 * those taking a time point, which gives fixed results for a fixed input.
 */
#include "game/frame/TimerManager.h"

namespace game {
namespace {
// 100-nanosecond ticks since the epoch, truncated like the divisions below expect.
int64_t Ticks(std::chrono::system_clock::time_point now) {
    using Tick = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Tick>(now.time_since_epoch()).count();
}
}  // namespace

int64_t TimerManager::UnixTime(std::chrono::system_clock::time_point now) {
    // 1.5 seconds are 15,000,000 ticks: 1 here, 1500 in AccUnixTime.
    return Ticks(now) / 10000000;
}
int64_t TimerManager::AccUnixTime(std::chrono::system_clock::time_point now) {
    return Ticks(now) / 10000;
}
int64_t TimerManager::UnixTime() {
    return UnixTime(std::chrono::system_clock::now());
}
int64_t TimerManager::AccUnixTime() {
    return AccUnixTime(std::chrono::system_clock::now());
}

}  // namespace game
