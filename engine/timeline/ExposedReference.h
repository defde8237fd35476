#pragma once

#include <string>
#include <type_traits>

#include "engine/assets/FieldIO.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// A reference that a clip or a track makes to an object of the scene it plays in,
/// `{"ref": "Path"}`, resolved through the playing director when its playables are made:
/// first below the director's object, then from the roots of the loaded scenes. A
/// component reference takes the first component of that kind on the object.
template <class T>
struct ExposedReference {
    std::string path;

    T* Resolve(const SceneObject& directorObject) const {
        if (path.empty()) return nullptr;
        SceneObject* o = directorObject.Find(path);
        if (!o) o = SceneManager::Find(path);
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return o;
        else
            return o->GetComponent<T>();
    }
};

template <class T>
struct FieldIO<ExposedReference<T>> {
    static std::string Type() { return "scene reference"; }
    static bool Read(const json::Node& n, ExposedReference<T>& out, LoadContext&) {
        if (n.IsNull()) {
            out.path.clear();
            return true;
        }
        return n.IsTable() && ReadValue(*n.Get("ref"), out.path);
    }
    static void Write(FieldWriter& w, const ExposedReference<T>& v) {
        if (v.path.empty())
            w.Null();
        else
            w.String(v.path);
    }
};

}  // namespace engine
