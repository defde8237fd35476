#include "game/frame/GameMsgMgr.h"

#include <string>

#include "engine/core/Log.h"
#include "game/frame/ProcessState.h"

namespace game {
namespace {
GameMsgMgr* g_instance = nullptr;

std::string KeyName(GameEvent key) {
    return std::string(GameEventName(key));
}
}  // namespace

GameMsgMgr& GameMsgMgr::GetInstance() {
    if (!g_instance) {
        g_instance = new GameMsgMgr();
        ProcessState::OnReset([] {
            delete g_instance;
            g_instance = nullptr;
        });
    }
    return *g_instance;
}

void GameMsgMgr::LogDuplicate(GameEvent key) {
    engine::Log::Error("已注册方法,检查是否重复注册:" + KeyName(key));
}

void GameMsgMgr::LogRemoveWithoutList() {
    engine::Log::Error("尚未注册，检查是否注册过");
}

void GameMsgMgr::LogNotRegistered(GameEvent key) {
    engine::Log::Error("尚未注册，检查是否注册过:" + KeyName(key));
}

void GameMsgMgr::LogDispatchWithoutList(GameEvent key) {
    engine::Log::Error("派发没有监听事件:" + KeyName(key));
}

}  // namespace game
