#pragma once

#include <vector>

#include "engine/core/EngineContext.h"

namespace engine {

/// The components of one kind that are enabled and active right now, kept by their own
/// OnEnable and OnDisable, so the renderer never walks the scene tree to find them.
/// `T` holds an `int m_enabledIndex = -1` and befriends EnabledList<T>.
template <class T>
class EnabledList {
public:
    static const std::vector<T*>& items() { return List(); }
    static void Add(T* t) {
        if (t->m_enabledIndex >= 0) return;
        t->m_enabledIndex = static_cast<int>(List().size());
        List().push_back(t);
    }
    /// Safe to call twice (OnDisable and then the destructor).
    static void Remove(T* t) {
        const int i = t->m_enabledIndex;
        if (i < 0) return;
        T* last = List().back();
        List()[static_cast<size_t>(i)] = last;
        last->m_enabledIndex = i;
        List().pop_back();
        t->m_enabledIndex = -1;
    }

private:
    // A part of the context, so that it outlives the components the context frees at exit
    // (their destructors take themselves out); emptied by OnDisable as scenes go at a reset.
    struct Items {
        std::vector<T*> list;
    };
    static std::vector<T*>& List() {
        return EngineContext::Part<Items>(ResetStage::Lifecycle).list;
    }
};

}  // namespace engine
