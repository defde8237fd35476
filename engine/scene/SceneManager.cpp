#include "engine/scene/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/RoutineScheduler.h"

namespace engine {
namespace {

struct State {
    std::map<std::string, SceneManager::Builder> builders;
    SceneManager::Loader loader;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> keepAlive;
    std::string pendingLoad;
    bool hasPendingLoad = false;
};

State& S() {
    static State state;
    return state;
}

void DestroyScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    // Roots from last to first, each with its whole subtree's OnDisable / OnDestroy.
    while (!scene->roots().empty())
        DestroyImmediate(scene->roots().back().get());
    scene.reset();
}

}  // namespace

void SceneManager::RegisterScene(const std::string& path, Builder build) {
    S().builders[path] = std::move(build);
}

void SceneManager::SetLoader(Loader loader) {
    S().loader = std::move(loader);
}

void SceneManager::LoadScene(const std::string& path) {
    S().pendingLoad = path;
    S().hasPendingLoad = true;
}

void SceneManager::ApplyPendingLoad() {
    if (!S().hasPendingLoad) return;
    S().hasPendingLoad = false;
    LoadSceneNow(S().pendingLoad);
}

bool SceneManager::LoadSceneNow(const std::string& path) {
    State& s = S();
    const auto builder = s.builders.find(path);
    if (builder == s.builders.end() && !s.loader) {
        Log::Error("scene not found: " + path);
        return false;
    }
    DestroyScene(s.active);
    s.active = std::make_unique<Scene>(path);
    ObjectLifecycle::BeginBuild();
    bool ok = true;
    if (builder != s.builders.end()) {
        builder->second(*s.active);
    } else {
        ok = s.loader(path, *s.active);
    }
    ObjectLifecycle::EndBuild();
    if (!ok) Log::Error("scene not found: " + path);
    return ok;
}

Scene& SceneManager::NewScene(const std::string& path) {
    DestroyScene(S().active);
    S().active = std::make_unique<Scene>(path);
    return *S().active;
}

Scene& SceneManager::ActiveScene() {
    if (!S().active) S().active = std::make_unique<Scene>("Untitled");
    return *S().active;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    if (S().active) out.push_back(S().active.get());
    if (S().keepAlive && !S().keepAlive->roots().empty()) out.push_back(S().keepAlive.get());
    return out;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    if (object->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object->name());
        return;
    }
    State& s = S();
    if (!s.keepAlive) s.keepAlive = std::make_unique<Scene>("DontDestroyOnLoad");
    if (object->scene() == s.keepAlive.get()) return;
    auto self = object->Detach();
    object->AdoptInto(nullptr, s.keepAlive.get(), std::move(self), -1);
}

SceneObject* SceneManager::Find(const std::string& nameOrPath) {
    const auto slash = nameOrPath.find('/');
    for (Scene* scene : LoadedScenes()) {
        for (size_t i = 0; i < scene->roots().size(); ++i) {
            SceneObject* root = scene->roots()[i].get();
            if (slash != std::string::npos) {
                if (root->name() != nameOrPath.substr(0, slash) || !root->activeSelf()) continue;
                SceneObject* found = root->Find(nameOrPath.substr(slash + 1));
                if (found && found->activeInHierarchy()) return found;
                continue;
            }
            SceneObject* found = nullptr;
            root->Walk(
                [&](SceneObject& o) {
                    if (!found && o.name() == nameOrPath) found = &o;
                },
                false);
            if (found) return found;
        }
    }
    return nullptr;
}

SceneObject* SceneManager::FindWithTag(const std::string& tag) {
    for (Scene* scene : LoadedScenes()) {
        for (size_t i = 0; i < scene->roots().size(); ++i) {
            SceneObject* found = nullptr;
            scene->roots()[i]->Walk(
                [&](SceneObject& o) {
                    if (!found && o.tag == tag) found = &o;
                },
                false);
            if (found) return found;
        }
    }
    return nullptr;
}

void SceneManager::Reset() {
    State& s = S();
    DestroyScene(s.active);
    DestroyScene(s.keepAlive);
    s.builders.clear();
    s.loader = nullptr;
    s.hasPendingLoad = false;
    ObjectLifecycle::Reset();
    RoutineScheduler::Reset();
}

}  // namespace engine
