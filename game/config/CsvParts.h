#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace CsvHelper {

/// One part's state on cache lines of its own: parts on different threads write their state
/// on every row, and two parts sharing a line would each wait for the other's writes.
template <class T>
struct alignas(128) PartLocal {
    T value;
};

namespace detail {

/// Runs `part(k)` for k in [0, parts) on the calling thread and on the threads of a pool
/// that lives as long as the program; returns once all have run. Parts must not throw.
void RunPartsOnPool(int parts, const std::function<void(int)>& part);

}  // namespace detail

/// Runs `part(k)` for every k below `parts`, side by side: on the calling thread and on a
/// few threads kept for such work (the calling thread alone when none can be had). What the
/// parts log is held and delivered on the calling thread in part order once all have run,
/// so the log reads as if the parts had run one after another. After every part has
/// finished, the first exception in part order is rethrown, the log delivered up to that part.
template <class F>
void RunParts(int parts, F&& part) {
    if (parts <= 1) {
        if (parts == 1) part(0);
        return;
    }
    const size_t n = static_cast<size_t>(parts);
    std::vector<std::vector<engine::LogMessage>> logs(n);
    std::vector<std::exception_ptr> faults(n);
    detail::RunPartsOnPool(parts, [&](int k) {
        const size_t i = static_cast<size_t>(k);
        engine::LogHold hold;
        try {
            part(k);
        } catch (...) {
            faults[i] = std::current_exception();
        }
        logs[i] = hold.Take();
    });
    for (size_t k = 0; k < n; ++k) {
        engine::LogHold::Deliver(logs[k]);
        if (faults[k]) std::rethrow_exception(faults[k]);
    }
}

}  // namespace CsvHelper
