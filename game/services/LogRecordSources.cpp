#include "game/services/LogRecordSources.h"

#include <ctime>

#include "game/services/Stat.h"

namespace TovoGame {

LogRecordSources LogRecordSources::Default() {
    LogRecordSources sources;
    sources.uid = [] { return Stat::GetUID().value_or(""); };
    sources.unixTime = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    return sources;
}

}  // namespace TovoGame
