#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/core/EngineContext.h"

namespace game {

namespace singleton_detail {
// An argument that converts to any type except T, so that no copy or move of T is picked.
template <class T>
struct AnyBut {
    template <class U, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<U>, T>>>
    operator U() const;
};

template <class T, class... Args>
constexpr bool kConstructibleWith = std::is_constructible_v<T, Args...>;
}  // namespace singleton_detail

/// True when code outside T can construct a T: a public (or otherwise reachable) default,
/// copy or move constructor, or one taking one to four arguments of any types, or one of the
/// common argument types (numbers, text, pointers) when several overloads compete. C++ cannot
/// list a class's constructors, so the argument probes are what a check can do; together they
/// refuse every constructor a manager is written with.
template <class T>
constexpr bool HasPublicConstructor =
    std::is_default_constructible_v<T> || std::is_copy_constructible_v<T> ||
    std::is_move_constructible_v<T> ||
    singleton_detail::kConstructibleWith<T, singleton_detail::AnyBut<T>> ||
    singleton_detail::kConstructibleWith<T, singleton_detail::AnyBut<T>,
                                         singleton_detail::AnyBut<T>> ||
    singleton_detail::kConstructibleWith<
        T, singleton_detail::AnyBut<T>, singleton_detail::AnyBut<T>, singleton_detail::AnyBut<T>> ||
    singleton_detail::kConstructibleWith<T, singleton_detail::AnyBut<T>,
                                         singleton_detail::AnyBut<T>, singleton_detail::AnyBut<T>,
                                         singleton_detail::AnyBut<T>> ||
    std::is_constructible_v<T, int> || std::is_constructible_v<T, double> ||
    std::is_constructible_v<T, bool> || std::is_constructible_v<T, const char*> ||
    std::is_constructible_v<T, std::string> || std::is_constructible_v<T, std::nullptr_t>;

/// Base of every manager: created on first GetInstance, never destroyed during the game
/// (a process reset destroys it; the engine context owns it, in its Game stage).
/// A manager declares its constructors private and befriends BaseSingleton<T>; a reachable
/// constructor of any kind fails to compile (HasPublicConstructor):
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
        if (T* existing = engine::EngineContext::Existing<T>()) return *existing;
        return CreateInstance();
    }

    /// Set-up of a manager; called by the hex game start-up only.
    virtual void Init() {}

protected:
    BaseSingleton() = default;

private:
    static T& CreateInstance() {
        static_assert(!HasPublicConstructor<T>,
                      "manager 类有至少一个可访问的构造器，不符合单例模式设计");
        std::lock_guard lock(initLock);
        return engine::EngineContext::Part<T>(engine::ResetStage::Game,
                                              engine::PartLife::UntilReset,
                                              [] { return static_cast<BaseSingleton*>(new T()); });
    }

    inline static std::mutex initLock;
};

}  // namespace game
