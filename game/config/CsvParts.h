#pragma once

#include <functional>

namespace CsvHelper::detail {

/// Runs `part(k)` for k in [0, parts) on the calling thread and on the threads of a pool
/// that lives as long as the program (started on first use, so that a load's threads are not
/// started cold); returns once all have run. Whoever takes a part first runs it, the calling
/// thread included, so a call finishes even with no thread to be had. Parts must not throw.
void RunPartsOnPool(int parts, const std::function<void(int)>& part);

}  // namespace CsvHelper::detail
