#include "game/hexmap/HexMapStat.h"

#include "game/frame/ProcessState.h"

namespace game {
namespace {
std::function<void()> g_initUid;
std::function<void(const std::string&, const std::string&)> g_track;
}  // namespace

void HexMapStat::Bind(std::function<void()> initUid,
                      std::function<void(const std::string&, const std::string&)> track) {
    if (!g_initUid && !g_track)
        ProcessState::OnReset([] { g_initUid = nullptr, g_track = nullptr; });
    g_initUid = std::move(initUid);
    g_track = std::move(track);
}

void HexMapStat::Init() {
    if (g_initUid) g_initUid();
}

void HexMapStat::TrackFacebookEvent(const std::string& eventName, const std::string& param) {
    if (g_track) g_track(eventName, param);
}

}  // namespace game
