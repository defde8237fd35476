/*
 * Creates the manager on first request; a process reset destroys it, and the next request makes a
 * fresh one.
 */
#include "game/city/SLG_GameMgr.h"

#include <memory>

#include "game/frame/ProcessState.h"

namespace game {

SLG_GameMgr& SLG_GameMgr::GetInstance() {
    static std::unique_ptr<SLG_GameMgr> instance;
    if (!instance) {
        instance = std::make_unique<SLG_GameMgr>();
        ProcessState::OnReset([] { instance.reset(); });
    }
    return *instance;
}

}  // namespace game
