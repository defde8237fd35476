/*
 * Creates the event bus on first request and writes the error lines its header templates call for
 * when they ignore a request.
 */
#include "game/frame/GameMsgMgr.h"

#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace game {
namespace {
std::string KeyName(GameEvent key) {
    return std::string(GameEventName(key));
}
}  // namespace

GameMsgMgr& GameMsgMgr::GetInstance() {
    return engine::EngineContext::Part<GameMsgMgr>(
        engine::ResetStage::Game, engine::PartLife::UntilReset, [] { return new GameMsgMgr(); });
}

void GameMsgMgr::LogDuplicate(GameEvent key) {
    engine::Log::Error("已注册方法,检查是否重复注册:" + KeyName(key));
}

// Carries no key, so the line cannot tell which event was meant; LogNotRegistered covers a key
// whose list exists but lacks the handler.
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
