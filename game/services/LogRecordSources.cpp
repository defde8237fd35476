#include "game/services/LogRecordSources.h"

#include <atomic>
#include <cstdio>
#include <random>

#include "game/frame/TimerManager.h"
#include "game/services/ExternalLib.h"
#include "game/services/Stat.h"
#include "game/services/Util.h"

namespace TovoGame {

LogRecordSources LogRecordSources::Default() {
    LogRecordSources sources;
    sources.uid = [] { return Stat::GetUID().value_or(""); };
    sources.unixTime = [] { return game::TimerManager::UnixTime(); };
    sources.did = [] { return game::Util::GetAdvertiseId(); };
    sources.os = [] { return game::Util::GetOS(); };
    sources.device = [] { return game::Util::GetDevice(); };
    // The code is not looked at: only the text matters to the envelope.
    sources.encryptUrl = [](const std::string& in, std::string& out) {
        (void)game::ExternalLib::EncryptUrl(in, out);
    };
    sources.recordId = NextRecordId;
    return sources;
}

std::string LogRecordSources::NextRecordId() {
    // Not the game's seeded random source: runs with one seed must not share ids.
    static const std::string run = [] {
        std::random_device entropy;
        std::string hex;
        for (int i = 0; i < 4; ++i) {
            char part[9];
            std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
            hex += part;
        }
        return hex;
    }();
    static std::atomic<unsigned long long> count{0};
    return run + "-" + std::to_string(++count);
}

}  // namespace TovoGame
