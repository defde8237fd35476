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

void GameMsgMgr::AddListener(GameEvent key, FGEventDelegate func) {
    auto& slot = eventDics[static_cast<size_t>(key)];
    if (!slot) slot.emplace();
    for (const auto& existing : *slot) {
        if (existing == func) {
            engine::Log::Error("已注册方法,检查是否重复注册:" + KeyName(key));
            return;
        }
    }
    slot->push_back(func);
}

void GameMsgMgr::RemoveListener(GameEvent key, FGEventDelegate func) {
    auto& slot = eventDics[static_cast<size_t>(key)];
    if (!slot) {
        engine::Log::Error("尚未注册，检查是否注册过");
        return;
    }
    List& list = *slot;
    bool removed = false;
    for (size_t i = 0; i < list.size();) {
        if (list[i] == func) {
            list[i] = list.back();
            list.pop_back();
            removed = true;
        } else {
            ++i;
        }
    }
    if (!removed) engine::Log::Error("尚未注册，检查是否注册过:" + KeyName(key));
}

void GameMsgMgr::DispatchEvent(GameEvent key, const EventParam& param) {
    const auto& slot = eventDics[static_cast<size_t>(key)];
    if (!slot) {
        engine::Log::Error("派发没有监听事件:" + KeyName(key));
        return;
    }
    // By position with the count read each time: listeners may add or remove listeners.
    for (size_t i = 0; i < slot->size(); ++i) {
        const FGEventDelegate handler = (*slot)[i];  // copy: the list may grow meanwhile
        handler(param);
    }
}

int GameMsgMgr::ListenerCount(GameEvent key) const {
    const auto& slot = eventDics[static_cast<size_t>(key)];
    return slot ? static_cast<int>(slot->size()) : 0;
}

}  // namespace game
