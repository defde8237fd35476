#include "game/frame/GameMsgMgr.h"

#include <algorithm>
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
    // A snapshot: removal swaps the last listener into the freed slot, so walking the live
    // list by position would skip that one and could reach listeners added meanwhile.
    const List snapshot = *slot;
    for (const FGEventDelegate& handler : snapshot) {
        if (std::find(slot->begin(), slot->end(), handler) == slot->end()) continue;
        handler(param);
    }
}

int GameMsgMgr::ListenerCount(GameEvent key) const {
    const auto& slot = eventDics[static_cast<size_t>(key)];
    return slot ? static_cast<int>(slot->size()) : 0;
}

}  // namespace game
