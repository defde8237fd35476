#include "engine/scene/ObjectLifecycle.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

constexpr int kPhases = 3;

// Components taking part in one phase. Leaving leaves a null behind, so a run can walk the
// list by index while callbacks enable, disable and free components; holes and order are
// mended before the next run.
struct PhaseList {
    std::vector<Component*> items;
    bool holes = false;
    bool unordered = false;
    uint64_t sortedAt = 0;  // tree epoch of the last sort
};

struct State {
    int buildDepth = 0;
    std::vector<Handle> pendingSync;     // components attached while building
    std::vector<Handle> pendingDestroy;  // Destroy() calls of this frame
    std::vector<Handle> freeing;         // roots of the destructions running now
    std::vector<Handle> afterFreeing;    // objects to free once those end
    PhaseList lists[kPhases];
    uint64_t treeEpoch = 1;  // bumped by every change of a tree or of the loaded scenes
    uint64_t numberedAt = 0;
    struct TreeNumber {
        uint64_t epoch = 0;
        uint32_t order = 0;
    };
    std::vector<TreeNumber> treeNumbers;  // by slot index
    // Phases each component type leaves to the base's empty body: learnt once per type.
    std::unordered_map<std::type_index, unsigned> unusedPhases;
};

State& S() {
    return EngineContext::Part<State>(ResetStage::Lifecycle);
}

const bool kRegistered =
    EngineContext::OnReset(ResetStage::Lifecycle, [] { ObjectLifecycle::Reset(); });

template <class T>
T* Live(Handle h) {
    return dynamic_cast<T*>(Object::FromHandle(h));
}

bool Contains(const std::vector<Handle>& list, Handle h) {
    return std::find(list.begin(), list.end(), h) != list.end();
}

std::vector<Handle> TreeComponents(SceneObject& root) {
    std::vector<Handle> out;
    root.Walk([&](SceneObject& o) {
        for (const auto& c : o.components())
            out.push_back(c->handle());
    });
    return out;
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const auto angle = name.find('<');
    const auto colon = name.rfind("::", angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

unsigned Bit(Phase phase) {
    return 1u << static_cast<int>(phase);
}

}  // namespace

// --- phase lists -------------------------------------------------------------------------

namespace {

void Add(Component& c, Phase phase, int& slot) {
    if (slot >= 0) return;
    PhaseList& list = S().lists[static_cast<int>(phase)];
    slot = static_cast<int>(list.items.size());
    list.items.push_back(&c);
    list.unordered = true;
}

void Remove(Component& c, Phase phase, int& slot) {
    if (slot < 0) return;
    PhaseList& list = S().lists[static_cast<int>(phase)];
    if (static_cast<size_t>(slot) < list.items.size() && list.items[slot] == &c)
        list.items[slot] = nullptr;
    slot = -1;
    list.holes = true;
}

// Tree order of every active object of the loaded scenes, by slot index.
void NumberTrees(State& s) {
    if (s.numberedAt == s.treeEpoch) return;
    s.numberedAt = s.treeEpoch;
    uint32_t next = 0;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (size_t i = 0; i < scene->roots().size(); ++i) {
            scene->roots()[i]->Walk(
                [&](SceneObject& o) {
                    const uint32_t index = o.handle().index;
                    if (s.treeNumbers.size() <= index) s.treeNumbers.resize(index + 1024);
                    s.treeNumbers[index] = {s.treeEpoch, next++};
                },
                false);
        }
    }
}

}  // namespace

void ObjectLifecycle::Prepare(Phase phase) {
    State& s = S();
    PhaseList& list = s.lists[static_cast<int>(phase)];
    const int p = static_cast<int>(phase);
    if (list.unordered || list.sortedAt != s.treeEpoch) {
        NumberTrees(s);
        struct Keyed {
            int order;
            uint32_t tree;
            uint32_t position;
            Component* component;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(list.items.size());
        for (Component* c : list.items) {
            if (!c) continue;
            const SceneObject& o = c->sceneObject();
            const uint32_t index = o.handle().index;
            const bool numbered =
                index < s.treeNumbers.size() && s.treeNumbers[index].epoch == s.treeEpoch;
            uint32_t position = 0;
            while (position < o.components().size() && o.components()[position].get() != c)
                ++position;
            keyed.push_back({c->executionOrder(),
                             numbered ? s.treeNumbers[index].order : UINT32_MAX, position, c});
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.tree != b.tree) return a.tree < b.tree;
            return a.position < b.position;
        });
        list.items.clear();
        for (const Keyed& k : keyed)
            list.items.push_back(k.component);
        list.unordered = false;
        list.sortedAt = s.treeEpoch;
    } else if (list.holes) {
        std::erase(list.items, nullptr);
    } else {
        return;
    }
    list.holes = false;
    for (size_t i = 0; i < list.items.size(); ++i)
        list.items[i]->m_phaseSlot[p] = static_cast<int>(i);
}

void ObjectLifecycle::TreeChanged() {
    ++S().treeEpoch;
}

size_t ObjectLifecycle::PhaseCount(Phase phase) {
    const auto& items = S().lists[static_cast<int>(phase)].items;
    return items.size() - static_cast<size_t>(std::count(items.begin(), items.end(), nullptr));
}

void ObjectLifecycle::PhaseUnused(Component& c, Phase phase) {
    S().unusedPhases[std::type_index(typeid(c))] |= Bit(phase);
    Remove(c, phase, c.m_phaseSlot[static_cast<int>(phase)]);
}

void ObjectLifecycle::Leave(Component& c) {
    for (int p = 0; p < kPhases; ++p)
        Remove(c, static_cast<Phase>(p), c.m_phaseSlot[p]);
}

// The component just got its OnEnable: it joins the phases its type uses.
void ObjectLifecycle::Enter(Component& c) {
    State& s = S();
    int(&slots)[kPhases] = c.m_phaseSlot;
    if (!c.m_started) Add(c, Phase::Start, slots[0]);
    const auto known = s.unusedPhases.find(std::type_index(typeid(c)));
    const unsigned unused = known == s.unusedPhases.end() ? 0u : known->second;
    if (!(unused & Bit(Phase::Update))) Add(c, Phase::Update, slots[1]);
    if (!(unused & Bit(Phase::LateUpdate))) Add(c, Phase::LateUpdate, slots[2]);
}

// --- exception boundary ------------------------------------------------------------------

void ObjectLifecycle::ReportThrow(Handle who, std::string_view callback, std::string_view what) {
    std::string text(callback);
    if (auto* c = Live<Component>(who)) {
        text += " of " + ShortTypeName(typeid(*c)) + " on '" + c->sceneObject().name() + "'";
    } else {
        text += " of a destroyed component";
    }
    text += " threw: ";
    text += what;
    Log::Write(LogLevel::Exception, text);
}

// --- enable state ------------------------------------------------------------------------

void ObjectLifecycle::Sync(Component& c) {
    State& s = S();
    if (s.buildDepth > 0) {
        s.pendingSync.push_back(c.handle());
        return;
    }
    if (c.m_destroyed || (c.IsDestroying() && !c.m_onEnableCalled)) return;
    const Handle self = c.handle();
    const bool active = c.m_object->activeInHierarchy();
    if (active && !c.m_awoken && !IsBeingFreed(*c.m_object)) {
        c.m_awoken = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        if (!Object::FromHandle(self)) return;
    }
    const bool want = active && c.m_enabled && c.m_awoken && !c.IsDestroying() && !c.m_destroyed &&
                      !IsBeingFreed(*c.m_object);
    if (want && !c.m_onEnableCalled) {
        c.m_onEnableCalled = true;
        Enter(c);
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!want && c.m_onEnableCalled) {
        c.m_onEnableCalled = false;
        Leave(c);
        // Deactivating the object ends its routines and timed calls; disabling does not.
        if (!active) RoutineScheduler::StopAll(self);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void ObjectLifecycle::SyncTree(SceneObject& root) {
    for (Handle h : TreeComponents(root))
        if (auto* c = Live<Component>(h)) Sync(*c);
}

void ObjectLifecycle::OnAttached(Component& component) {
    Sync(component);
}

ObjectLifecycle::BuildScope::BuildScope() {
    ++S().buildDepth;
}

ObjectLifecycle::BuildScope::~BuildScope() {
    State& s = S();
    if (s.buildDepth == 0 || --s.buildDepth > 0) return;
    auto pending = std::move(s.pendingSync);
    s.pendingSync.clear();
    for (Handle h : pending)
        if (auto* c = Live<Component>(h)) Sync(*c);
}

// --- destruction -------------------------------------------------------------------------

namespace {

SceneObject* ObjectOf(Object* object) {
    if (auto* c = dynamic_cast<Component*>(object)) return &c->sceneObject();
    return dynamic_cast<SceneObject*>(object);
}

bool InsideFreeing(Object& object) {
    if (Contains(S().freeing, object.handle())) return true;
    SceneObject* o = ObjectOf(&object);
    return o && ObjectLifecycle::IsBeingFreed(*o);
}

// True when `holder` is, or is above, something being freed now.
bool HoldsFreeing(const SceneObject& holder) {
    for (Handle h : S().freeing)
        for (const SceneObject* o = ObjectOf(Object::FromHandle(h)); o; o = o->parent())
            if (o == &holder) return true;
    return false;
}

// Registers a destruction as running for as long as it is in scope, however it ends.
class FreeingScope {
public:
    explicit FreeingScope(Handle h) : m_handle(h) { S().freeing.push_back(h); }
    ~FreeingScope() {
        auto& freeing = S().freeing;
        const auto at = std::find(freeing.rbegin(), freeing.rend(), m_handle);
        if (at != freeing.rend()) freeing.erase(std::next(at).base());
    }
    FreeingScope(const FreeingScope&) = delete;
    FreeingScope& operator=(const FreeingScope&) = delete;

private:
    Handle m_handle;
};

}  // namespace

bool ObjectLifecycle::IsBeingFreed(const SceneObject& object) {
    const auto& freeing = S().freeing;
    if (freeing.empty()) return false;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Contains(freeing, o->handle())) return true;
    return false;
}

void ObjectLifecycle::DestroyLater(Object* object) {
    if (!object || object->m_destroying) return;
    object->m_destroying = true;
    S().pendingDestroy.push_back(object->handle());
}

namespace {

void RunAfterFreeing() {
    State& s = S();
    while (s.freeing.empty() && !s.afterFreeing.empty()) {
        const Handle next = s.afterFreeing.front();
        s.afterFreeing.erase(s.afterFreeing.begin());
        ObjectLifecycle::DestroyNow(Object::FromHandle(next));
    }
}

}  // namespace

void ObjectLifecycle::DestroyNow(Object* object) {
    if (!object || InsideFreeing(*object)) return;
    const Handle self = object->handle();
    auto* component = dynamic_cast<Component*>(object);
    if (component && component->m_destroyed) return;
    auto* sceneObject = component ? nullptr : dynamic_cast<SceneObject*>(object);
    if (sceneObject && HoldsFreeing(*sceneObject)) {
        // Freeing it now would free a destruction that is still running.
        if (!Contains(S().afterFreeing, self)) S().afterFreeing.push_back(self);
        return;
    }
    {
        FreeingScope scope(self);
        object->m_destroying = true;
        if (component) {
            TearDown(*component);
            if (auto* live = Live<Component>(self)) {
                auto& list = live->m_object->m_components;
                std::erase_if(list, [live](const auto& c) { return c.get() == live; });
            }
        } else if (sceneObject) {
            TearDownTree(*sceneObject);
            if (auto* live = Live<SceneObject>(self)) live->Detach().reset();
        }
    }
    RunAfterFreeing();
}

void ObjectLifecycle::DestroyRoots(Scene& scene) {
    auto& roots = scene.m_roots;
    while (!roots.empty()) {
        std::unique_ptr<SceneObject> root = std::move(roots.back());
        roots.pop_back();
        TreeChanged();
        {
            FreeingScope scope(root->handle());
            root->m_destroying = true;
            TearDownTree(*root);
            root.reset();
        }
        RunAfterFreeing();
    }
}

void ObjectLifecycle::TearDown(Component& c) {
    const Handle self = c.handle();
    if (c.m_onEnableCalled) {
        c.m_onEnableCalled = false;
        Leave(c);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (auto* live = Live<Component>(self); live && !live->m_destroyed) {
        live->m_destroyed = true;  // before the call: whatever it destroys never calls it again
        if (live->m_awoken) Guarded(*live, "OnDestroy", [live] { live->OnDestroy(); });
    }
    RoutineScheduler::StopAll(self);
}

void ObjectLifecycle::TearDownTree(SceneObject& root) {
    root.Walk([](SceneObject& o) { o.m_destroying = true; });
    const auto components = TreeComponents(root);
    for (Handle h : components) {
        auto* c = Live<Component>(h);
        if (c && c->m_onEnableCalled) {
            c->m_onEnableCalled = false;
            Leave(*c);
            Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (Handle h : components) {
        if (auto* c = Live<Component>(h); c && !c->m_destroyed) {
            c->m_destroyed = true;
            if (c->m_awoken) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
        RoutineScheduler::StopAll(h);
    }
}

void ObjectLifecycle::ProcessDestroys() {
    State& s = S();
    // OnDestroy may destroy more; those go in the same pass.
    for (int round = 0; round < 64 && !s.pendingDestroy.empty(); ++round) {
        auto pending = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        for (Handle h : pending)
            DestroyNow(Object::FromHandle(h));
    }
}

// --- frame phases ------------------------------------------------------------------------

void ObjectLifecycle::RunStart() {
    State& s = S();
    Prepare(Phase::Start);
    PhaseList& list = s.lists[0];
    // Components that join meanwhile start next frame.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        Remove(*c, Phase::Start, c->m_phaseSlot[0]);
        if (c->m_started || !c->isActiveAndEnabled()) continue;
        c->m_started = true;
        Guarded(*c, "Start", [c] { c->Start(); });
    }
}

void ObjectLifecycle::RunPhase(Phase phase, std::string_view name, void (*call)(Component&)) {
    Prepare(phase);
    State& s = S();
    PhaseList& list = s.lists[static_cast<int>(phase)];
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        // In the list means enabled and active: OnEnable ran and OnDisable has not.
        if (c && c->m_started && c->m_onEnableCalled) Guarded(*c, name, [&] { call(*c); });
    }
}

void ObjectLifecycle::RunUpdate() {
    RunPhase(Phase::Update, "Update", [](Component& c) { c.Update(); });
}

void ObjectLifecycle::RunLateUpdate() {
    RunPhase(Phase::LateUpdate, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void ObjectLifecycle::Reset() {
    State& s = S();
    s.buildDepth = 0;
    s.pendingSync.clear();
    s.pendingDestroy.clear();
    s.freeing.clear();
    s.afterFreeing.clear();
    for (PhaseList& list : s.lists) {
        for (Component* c : list.items)
            if (c) std::fill(std::begin(c->m_phaseSlot), std::end(c->m_phaseSlot), -1);
        list = PhaseList{};
    }
    ++s.treeEpoch;
}

}  // namespace engine
