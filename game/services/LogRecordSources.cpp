#include "game/services/LogRecordSources.h"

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
    return sources;
}

}  // namespace TovoGame
