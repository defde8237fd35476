#pragma once

#include <mutex>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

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
        Slot& slot = S();
        if (slot.applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + engine::TypeName<T>() +
                                 "' already destroyed on application quit. Won't create again "
                                 "- returning null.");
            return nullptr;
        }
        // Found before: no lock (the lock guards the search and the making).
        if (T* found = slot._instance.Get()) return found;
        std::lock_guard lock(_lock);
        if (!slot._instance) {
            const auto all = engine::SceneManager::FindObjectsOfType<T>();
            slot._instance = all.empty() ? nullptr : all.front();
            if (all.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than "
                    "1 singleton! Reopening the scene might fix it.");
            } else if (all.empty()) {
                engine::SceneObject* object =
                    engine::SceneObject::Create("(singleton) " + engine::TypeName<T>());
                slot._instance = object->template AddComponent<T>();
                engine::Log::Info("[Singleton] An instance of " + engine::TypeName<T>() +
                                  " is needed in the scene, so '" + object->ToString() +
                                  "' was created.");
            }
        }
        return slot._instance.Get();
    }

    static bool IsQuitting() { return S().applicationIsQuitting; }

protected:
    Singleton() = default;

    /// Derived classes that override OnDestroy call this first.
    void OnDestroy() override {
        Slot& slot = S();
        T* current = slot._instance.Get();
        if (current && (current->sceneObject().hideFlags & engine::kDontSave) == engine::kDontSave)
            slot.applicationIsQuitting = true;
    }

private:
    // The found instance and the quitting flag, forgotten by a process reset.
    struct Slot {
        engine::Ref<T> _instance;
        bool applicationIsQuitting = false;
    };

    static Slot& S() {
        return engine::EngineContext::Part<Slot>(engine::ResetStage::Game,
                                                 engine::PartLife::UntilReset);
    }

    // Re-entrant: a new instance wakes inside the lock, and its Awake may ask for it.
    inline static std::recursive_mutex _lock;
};

}  // namespace game
