#pragma once

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/ProcessState.h"

namespace game {

/// Base of scene managers that live as a component: found in the loaded scenes, or made
/// on a new object when absent. Returns null once the application is quitting.
///
///     class GameManager : public Singleton<GameManager> { ... };
///     GameManager* gm = GameManager::Instance();   // may be null
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + engine::TypeName<T>() +
                                 "' already destroyed on application quit. Won't create again "
                                 "- returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        if (!_instance) {
            const auto all = engine::SceneManager::FindObjectsOfType<T>();
            _instance = all.empty() ? nullptr : all.front();
            if (all.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than "
                    "1 singleton! Reopening the scene might fix it.");
            } else if (all.empty()) {
                engine::SceneObject* object =
                    engine::SceneObject::Create("(singleton) " + engine::TypeName<T>());
                _instance = object->template AddComponent<T>();
                engine::Log::Info("[Singleton] An instance of " + engine::TypeName<T>() +
                                  " is needed in the scene, so '" + object->ToString() +
                                  "' was created.");
            }
            RegisterReset();
        }
        return _instance.Get();
    }

    static bool IsQuitting() { return applicationIsQuitting; }

protected:
    Singleton() = default;

    /// Derived classes that override OnDestroy call this first.
    void OnDestroy() override {
        T* current = _instance.Get();
        if (current && (current->sceneObject().hideFlags & engine::kDontSave) == engine::kDontSave)
            applicationIsQuitting = true;
    }

private:
    static void RegisterReset() {
        static bool registered = false;
        if (registered) return;
        registered = true;
        ProcessState::OnReset([] {
            _instance.Reset();
            applicationIsQuitting = false;
            registered = false;
        });
    }

    inline static engine::Ref<T> _instance;
    // Re-entrant: a new instance wakes inside the lock, and its Awake may ask for it.
    inline static std::recursive_mutex _lock;
    inline static bool applicationIsQuitting = false;
};

}  // namespace game
