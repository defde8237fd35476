#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// The loaded scenes: the scene loaded last on its own (the active one), the scenes loaded
/// beside it (additive), and the scene of objects kept alive across loads. Main thread only.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    /// Fills a scene from a resource path; false when the path names no scene.
    using Loader = std::function<bool(const std::string& path, Scene&)>;

    /// A scene made in code, loadable by `path`.
    static void RegisterScene(const std::string& path, Builder build);
    /// Scenes not registered in code are asked of the loader (scene files).
    static void SetLoader(Loader loader);

    /// Loads at the start of the next frame, replacing the active scene and every additive
    /// one (the last request of a frame wins). A scene marked `keepWhenLeft` is set aside
    /// instead, its roots inactive, and a single load of its path brings it back as it was
    /// (nothing is built); loading a kept scene that is active already changes nothing.
    static void LoadScene(const std::string& path);
    /// Loads now; false (with an error line) when the path names no scene. Only outside a
    /// frame: inside one it logs an error and loads at the start of the next frame, and
    /// during another load it is refused.
    static bool LoadSceneNow(const std::string& path);
    /// Loads `path` beside the loaded scenes at the start of the next frame.
    static void LoadSceneAdditive(const std::string& path);
    /// LoadSceneAdditive now; the same rules as LoadSceneNow.
    static bool LoadSceneAdditiveNow(const std::string& path);
    /// Unloads the additive scene loaded from `path` at the start of the next frame.
    static void UnloadScene(const std::string& path);
    /// UnloadScene now (outside a frame); false when no additive scene has that path.
    static bool UnloadSceneNow(const std::string& path);
    /// Replaces the loaded scenes by an empty one.
    static Scene& NewScene(const std::string& path);
    /// Applies the loads and unloads asked for; the frame loop calls this first.
    static void ApplyPendingLoad();

    /// The scene new root objects go to: the one being built during a load, otherwise the
    /// active one.
    static Scene& ActiveScene();
    /// The loaded scenes: the active one, the additive ones in load order, then the
    /// kept-alive one when it has objects.
    static std::vector<Scene*> LoadedScenes();
    /// A loaded scene by path, or null.
    static Scene* GetScene(const std::string& path);
    /// Whether a scene of that path is set aside (kept when left, not loaded now).
    static bool IsKept(const std::string& path);
    /// Moves a root object to the scene that survives loads.
    static void DontDestroyOnLoad(SceneObject* object);

    /// An active object by name, or by path "Root/Child" from a root.
    static SceneObject* Find(const std::string& nameOrPath);
    static SceneObject* FindWithTag(const std::string& tag);

    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* scene : LoadedScenes())
            for (size_t i = 0; i < scene->roots().size(); ++i)
                for (T* t : scene->roots()[i]->GetComponentsInChildren<T>(includeInactive))
                    out.push_back(t);
        return out;
    }
    /// What FindObjectOfType finds, from a list of the type's components that the type keeps
    /// itself (a few among a large map): the first in tree order, in a loaded scene, on an
    /// active object unless asked.
    template <class T>
    static T* FirstInTreeOrder(const std::vector<T*>& candidates, bool includeInactive = false) {
        std::vector<SceneObject*> objects;
        for (T* t : candidates)
            objects.push_back(&t->sceneObject());
        SceneObject* first = FirstObjectInTreeOrder(objects, includeInactive);
        return first ? first->GetComponent<T>() : nullptr;
    }
    static SceneObject* FirstObjectInTreeOrder(const std::vector<SceneObject*>& objects,
                                               bool includeInactive);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        // The first in tree order: the walk stops there, not at the end of a large map.
        for (Scene* scene : LoadedScenes())
            for (size_t i = 0; i < scene->roots().size(); ++i)
                if (T* t = scene->roots()[i]->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    /// Destroys every loaded scene, the set-aside and kept-alive ones included (their
    /// OnDisable and OnDestroy run), and drops pending loads. The frame loop calls it on quit.
    static void UnloadAll();
    /// UnloadAll, and forgets registrations (tests, shutdown).
    static void Reset();
};

}  // namespace engine
