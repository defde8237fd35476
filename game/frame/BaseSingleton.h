#pragma once

#include <mutex>
#include <type_traits>

#include "game/frame/ProcessState.h"

namespace game {

/// Base of every manager: created on first GetInstance, never destroyed during the game.
/// A manager declares its constructor private and befriends BaseSingleton<T>:
///
///     class TimerMgr : public BaseSingleton<TimerMgr> {
///         friend class BaseSingleton<TimerMgr>;
///         TimerMgr() = default;
///     };
template <class T>
class BaseSingleton {
public:
    BaseSingleton(const BaseSingleton&) = delete;
    BaseSingleton& operator=(const BaseSingleton&) = delete;
    virtual ~BaseSingleton() = default;

    /// Creates the manager on first use; never calls Init.
    static T& GetInstance() {
        if (T* existing = instance) return *existing;
        return *CreateInstance();
    }

    /// Set-up of a manager; called by the hex game start-up only.
    virtual void Init() {}

protected:
    BaseSingleton() = default;

private:
    static T* CreateInstance() {
        static_assert(!std::is_default_constructible_v<T> && !std::is_copy_constructible_v<T> &&
                          !std::is_move_constructible_v<T>,
                      "manager 类有至少一个可访问的构造器，不符合单例模式设计");
        std::lock_guard lock(initLock);
        if (instance == nullptr) {
            instance = new T();
            ProcessState::OnReset([] {
                delete instance;
                instance = nullptr;
            });
        }
        return instance;
    }

    inline static T* instance = nullptr;
    inline static std::mutex initLock;
};

}  // namespace game
