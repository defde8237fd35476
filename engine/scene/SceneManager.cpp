#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"

namespace engine {
namespace {

// A scene set aside by a single load, and the roots that were active when it was left.
struct KeptScene {
    std::unique_ptr<Scene> scene;
    std::vector<Ref<SceneObject>> wereActive;
};

struct State {
    std::map<std::string, SceneManager::Builder> builders;
    SceneManager::Loader loader;
    std::unique_ptr<Scene> active;
    std::vector<std::unique_ptr<Scene>> additive;  // in load order
    std::unique_ptr<Scene> keepAlive;
    std::vector<KeptScene> kept;  // in the order they were left
    Scene* building = nullptr;    // the scene a load is filling
    bool unloading = false;       // scenes are being torn down
    std::string pendingLoad;
    bool hasPendingLoad = false;
    // Additive loads and unloads in the order asked: true loads, false unloads.
    std::vector<std::pair<bool, std::string>> pendingAdditive;

    // A reset unloads every scene (their components see it) and forgets the builders; at
    // the process's end the scenes just go.
    void Reset() { SceneManager::Reset(); }
};

State& S() {
    return EngineContext::Part<State>(ResetStage::Scenes, PartLife::ClearedAtReset);
}

// Accepts an empty pointer. DestroyRoots runs while the Scene still exists, since its objects hold
// raw pointers to it; the Scene is freed afterwards.
void DestroyScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    ObjectLifecycle::DestroyRoots(*scene);
    scene.reset();
    ObjectLifecycle::TreeChanged();
}

std::vector<KeptScene>::iterator FindKept(State& s, const std::string& path) {
    return std::find_if(s.kept.begin(), s.kept.end(),
                        [&](const KeptScene& k) { return k.scene->path() == path; });
}

bool Known(State& s, const std::string& path) {
    return s.builders.count(path) > 0 || s.loader || FindKept(s, path) != s.kept.end();
}

// Switches a scene's active roots off, or back on, as one step: every OnDisable (OnEnable)
// runs once the whole scene has changed, as after a load.
void SetRootsActive(const std::vector<Ref<SceneObject>>& roots, bool active) {
    ObjectLifecycle::BuildScope step;
    for (const Ref<SceneObject>& root : roots)
        if (SceneObject* o = root.Get()) o->SetActive(active);
}

// Takes the loaded scenes marked to be kept out of the loaded ones, inactive.
void SetAsideKept(State& s) {
    auto setAside = [&](std::unique_ptr<Scene>& scene) {
        KeptScene kept;
        for (const auto& root : scene->roots())
            if (root->activeSelf()) kept.wereActive.emplace_back(root.get());
        SetRootsActive(kept.wereActive, false);
        kept.scene = std::move(scene);
        s.kept.push_back(std::move(kept));
    };
    for (auto& scene : s.additive)
        if (scene->keepWhenLeft()) setAside(scene);
    std::erase(s.additive, nullptr);
    if (s.active && s.active->keepWhenLeft()) setAside(s.active);
    ObjectLifecycle::TreeChanged();
}

// Rules shared by the loads that run now.
bool MayLoadNow(const char* what, const std::string& path, bool additive) {
    State& s = S();
    // Tested before InFrame, so a load asked for by a callback of another load or teardown is
    // dropped with an error, not queued.
    if (s.building || s.unloading) {
        Log::Error(std::string(what) + " refused while " +
                   (s.building ? s.building->path() + " is loading" : "scenes unload") + ": " +
                   path);
        return false;
    }
    if (EngineContext::InFrame()) {
        Log::Error(std::string(what) + " inside a frame; " + path +
                   " loads at the start of the next frame");
        // Additive requests pile up in order, while a replacing load overwrites the one requested
        // before it.
        if (additive) {
            s.pendingAdditive.emplace_back(true, path);
        } else {
            SceneManager::LoadScene(path);
        }
        return false;
    }
    if (!Known(s, path)) {
        Log::Error("scene not found: " + path);
        return false;
    }
    return true;
}

// The active scene and the additive ones, last loaded first. Loads and unloads asked from
// their OnDestroy are refused meanwhile.
void DestroyLoaded(State& s) {
    // UnloadAll raises the flag before calling this and needs it to stay up afterwards, so only
    // the call that raised it lowers it.
    const bool outer = !s.unloading;
    s.unloading = true;
    // Moved out first, so LoadedScenes no longer lists the additive scenes while they are
    // destroyed. With A loaded before B, B goes down first.
    auto additive = std::move(s.additive);
    s.additive.clear();
    for (auto it = additive.rbegin(); it != additive.rend(); ++it)
        DestroyScene(*it);
    DestroyScene(s.active);  // left in place: what its OnDestroy makes goes down with it
    if (outer) s.unloading = false;
}

// Fills `scene` with its builder or the loader; false (logged) when the path names nothing.
bool Build(State& s, Scene& scene) {
    const std::string path = scene.path();
    // Inserting into a std::map keeps its iterators valid, so a builder may register further
    // scenes while it runs.
    const auto builder = s.builders.find(path);
    // Cleared only by a loader that returns false: after a throw the partly filled scene is kept
    // and the load returns true.
    bool ok = true;
    // While this is set, ActiveScene returns this scene, so roots made during the build land here
    // even when the load is additive.
    s.building = &scene;
    {
        ObjectLifecycle::BuildScope build;
        try {
            if (builder != s.builders.end()) {
                builder->second(scene);
            } else {
                ok = s.loader(path, scene);
            }
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Exception, "building scene " + path + " threw: " + e.what());
        } catch (...) {
            Log::Write(LogLevel::Exception, "building scene " + path + " threw");
        }
        // Awake and OnEnable of what was built run as the scope ends, still as this load.
    }
    s.building = nullptr;
    if (!ok) Log::Error("scene not found: " + path);
    return ok;
}

}  // namespace

// Registering a path again replaces its earlier builder.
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

void SceneManager::LoadSceneAdditive(const std::string& path) {
    S().pendingAdditive.emplace_back(true, path);
}

void SceneManager::UnloadScene(const std::string& path) {
    S().pendingAdditive.emplace_back(false, path);
}

// Needs InFrame() to be false, or the Now functions would queue the requests again. The replacing
// load goes first because it destroys the additive scenes: asking for additive A and then
// LoadScene B ends with B active and A beside it.
void SceneManager::ApplyPendingLoad() {
    State& s = S();
    if (s.hasPendingLoad) {
        // Cleared before the load, so a LoadScene called by its callbacks is kept for the next
        // pass. That call may overwrite pendingLoad, but by then the new Scene has its own copy of
        // the path.
        s.hasPendingLoad = false;
        LoadSceneNow(s.pendingLoad);
    }
    // Taken out of State before the loop, because callbacks may add requests; those go to the
    // emptied list and wait for the next pass.
    auto additive = std::move(s.pendingAdditive);
    s.pendingAdditive.clear();
    for (const auto& [load, path] : additive) {
        if (load) {
            LoadSceneAdditiveNow(path);
        } else {
            UnloadSceneNow(path);
        }
    }
}

bool SceneManager::LoadSceneNow(const std::string& path) {
    State& s = S();
    if (!MayLoadNow("LoadSceneNow", path, false)) return false;
    // A kept scene shown already stays as it is.
    if (s.active && s.active->keepWhenLeft() && s.active->path() == path) return true;
    // The scene under construction (or coming back) is the active one from the start, so
    // nested loads are refused even while the old scenes' OnDisable and OnDestroy run.
    std::unique_ptr<Scene> next;
    std::vector<Ref<SceneObject>> wake;
    const auto back = FindKept(s, path);
    const bool comesBack = back != s.kept.end();
    if (comesBack) {
        next = std::move(back->scene);
        wake = std::move(back->wereActive);
        s.kept.erase(back);
    } else {
        next = std::make_unique<Scene>(path);
    }
    s.building = next.get();
    SetAsideKept(s);
    DestroyLoaded(s);
    s.active = std::move(next);
    s.building = nullptr;
    ObjectLifecycle::TreeChanged();
    if (!comesBack) return Build(s, *s.active);
    SetRootsActive(wake, true);
    return true;
}

bool SceneManager::LoadSceneAdditiveNow(const std::string& path) {
    State& s = S();
    if (!MayLoadNow("LoadSceneAdditiveNow", path, true)) return false;
    s.additive.push_back(std::make_unique<Scene>(path));
    // Refers to the Scene on the heap, not to the vector slot, so growth of the list would not
    // move it.
    Scene& scene = *s.additive.back();
    ObjectLifecycle::TreeChanged();
    return Build(s, scene);
}

bool SceneManager::UnloadSceneNow(const std::string& path) {
    State& s = S();
    // Tested first here, so an unload asked for inside a frame is queued even while scenes load or
    // unload.
    if (EngineContext::InFrame()) {
        Log::Error("UnloadSceneNow inside a frame; " + path +
                   " unloads at the start of the next frame");
        UnloadScene(path);
        return false;
    }
    if (s.building || s.unloading) {
        Log::Error("UnloadSceneNow refused while scenes load or unload: " + path);
        return false;
    }
    for (auto it = s.additive.begin(); it != s.additive.end(); ++it) {
        // When a path was loaded twice, one call unloads just the copy loaded first.
        if ((*it)->path() != path) continue;
        std::unique_ptr<Scene> scene = std::move(*it);
        s.additive.erase(it);  // out of the loaded list before its OnDestroy calls
        s.unloading = true;    // no loads while it goes
        DestroyScene(scene);
        s.unloading = false;
        return true;
    }
    Log::Error("no additive scene to unload: " + path);
    return false;
}

// The path only labels the empty scene: no builder or loader runs for it.
Scene& SceneManager::NewScene(const std::string& path) {
    State& s = S();
    DestroyLoaded(s);
    s.active = std::make_unique<Scene>(path);
    ObjectLifecycle::TreeChanged();
    return *s.active;
}

Scene& SceneManager::ActiveScene() {
    State& s = S();
    if (s.building) return *s.building;
    // Made on demand, so callers get a scene even before the first load or after UnloadAll.
    if (!s.active) {
        s.active = std::make_unique<Scene>("Untitled");
        ObjectLifecycle::TreeChanged();
    }
    return *s.active;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    const State& s = S();
    std::vector<Scene*> out;
    if (s.active) out.push_back(s.active.get());
    for (const auto& scene : s.additive)
        out.push_back(scene.get());
    if (s.keepAlive && !s.keepAlive->roots().empty()) out.push_back(s.keepAlive.get());
    return out;
}

bool SceneManager::IsKept(const std::string& path) {
    return FindKept(S(), path) != S().kept.end();
}

Scene* SceneManager::GetScene(const std::string& path) {
    for (Scene* scene : LoadedScenes())
        if (scene->path() == path) return scene;
    return nullptr;
}

// The whole subtree moves with the root. DestroyLoaded leaves the kept-alive scene alone, which is
// what carries its objects across loads.
void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    if (object->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object->name());
        return;
    }
    if (ObjectLifecycle::IsBeingFreed(*object)) return;
    State& s = S();
    if (!s.keepAlive) s.keepAlive = std::make_unique<Scene>("DontDestroyOnLoad");
    // Going on would move an object already kept alive to the end of the roots.
    if (object->scene() == s.keepAlive.get()) return;
    auto self = object->Detach();
    object->AdoptInto(nullptr, s.keepAlive.get(), std::move(self), -1);
    ObjectLifecycle::TreeChanged();
}
SceneObject* SceneManager::Find(const std::string& nameOrPath) {
    const auto slash = nameOrPath.find('/');
    for (Scene* scene : LoadedScenes()) {
        for (size_t i = 0; i < scene->roots().size(); ++i) {
            SceneObject* root = scene->roots()[i].get();
            if (slash != std::string::npos) {
                // For "Hud/Score/Text" the root must be named "Hud", and "Score/Text" is looked up
                // below it. An inactive match is passed over and the search continues with the
                // next root.
                if (root->name() != nameOrPath.substr(0, slash) || !root->activeSelf()) continue;
                SceneObject* found = root->Find(nameOrPath.substr(slash + 1));
                if (found && found->activeInHierarchy()) return found;
                continue;
            }
            SceneObject* found = nullptr;
            root->Walk(
                [&](SceneObject& o) {
                    // The walk goes on after a match, so without the test on found a later match
                    // would replace the first.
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

void SceneManager::UnloadAll() {
    State& s = S();
    s.hasPendingLoad = false;
    s.pendingAdditive.clear();
    s.unloading = true;
    DestroyLoaded(s);
    auto kept = std::move(s.kept);
    s.kept.clear();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        DestroyScene(it->scene);
    DestroyScene(s.keepAlive);
    s.unloading = false;
}

// Scenes go first, so their callbacks still run with the builders and loader in place.
void SceneManager::Reset() {
    UnloadAll();
    State& s = S();
    s.builders.clear();
    s.loader = nullptr;
    s.building = nullptr;
}

SceneObject* SceneManager::FirstObjectInTreeOrder(const std::vector<SceneObject*>& objects,
                                                  bool includeInactive) {
    const std::vector<Scene*> scenes = LoadedScenes();
    // The place of an object: its scene's index, then its sibling index at every level.
    const auto place = [&](const SceneObject& o, std::vector<size_t>& out) {
        out.clear();
        for (const SceneObject* at = &o; at; at = at->parent())
            out.push_back(static_cast<size_t>(at->GetSiblingIndex()));
        const auto scene = std::find(scenes.begin(), scenes.end(), o.scene());
        if (scene == scenes.end()) return false;
        out.push_back(static_cast<size_t>(scene - scenes.begin()));
        std::reverse(out.begin(), out.end());
        return true;
    };
    SceneObject* best = nullptr;
    std::vector<size_t> bestPlace, at;
    for (SceneObject* o : objects) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (!place(*o, at)) continue;
        if (!best || at < bestPlace) {
            best = o;
            bestPlace.swap(at);
        }
    }
    return best;
}

}  // namespace engine
