#include "engine/scene/ObjectLifecycle.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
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

// Never the same twice in a process, never 0 (an object's "no label").
uint32_t NextLabelTable() {
    static std::atomic<uint32_t> last{0};
    uint32_t next = ++last;
    return next ? next : ++last;
}

// A member of a phase list with its sort key: execution order, then the tree label of its
// object, then its place among its object's components.
struct Entry {
    Component* component = nullptr;  // null where one left
    int order = 0;
    uint64_t label = 0;
    uint32_t position = 0;
    bool operator<(const Entry& o) const {
        if (order != o.order) return order < o.order;
        if (label != o.label) return label < o.label;
        return position < o.position;
    }
};

// Components taking part in one phase. Leaving leaves a null behind, so a run can walk the
// list by index while callbacks enable, disable and free components; holes and order are
// mended before the next run.
struct PhaseList {
    std::vector<Entry> items;
    bool holes = false;
    size_t keyedCount = 0;  // entries before this index are keyed and in order
    uint64_t keyedAt = 0;   // label epoch of those keys
};

struct State {
    int buildDepth = 0;
    std::vector<Handle> pendingSync;     // components attached while building
    std::vector<Handle> pendingDestroy;  // Destroy() calls of this frame
    std::vector<Handle> freeing;         // roots of the destructions running now
    std::vector<Handle> afterFreeing;    // objects to free once those end
    PhaseList lists[kPhases];
    // Every object of the loaded scenes has a label that grows in tree order (depth first,
    // scenes in order). A new object gets one between its neighbours; a move or a reorder
    // has them all relabelled by one walk before the next phase runs. Labels live in the
    // objects, stamped with the table they belong to: a reset starts a new table.
    uint32_t labelTable = NextLabelTable();
    bool relabel = true;
    uint64_t labelEpoch = 0;  // bumped by each relabelling walk
    // Phases each component type leaves to the base's empty body: learnt once per type.
    std::unordered_map<std::type_index, unsigned> unusedPhases;

    // Empties the lists (what a type leaves unused stays learnt).
    void Reset() { ObjectLifecycle::Reset(); }
};

// Walked every frame: a part that keeps its address, cleared at a reset.
State& S() {
    return EngineContext::Part<State>(ResetStage::Lifecycle, PartLife::ClearedAtReset);
}

// The object a handle was made for, while it lives: a handle never names another object, so
// no cast has to check the type (a map's teardown asks for every component).
template <class T>
T* Live(Handle h) {
    return static_cast<T*>(Object::FromHandle(h));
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

constexpr uint64_t kLabelSpacing = 1ull << 32;  // between neighbours after a walk
constexpr uint64_t kLabelStep = 1ull << 20;     // at most, from the neighbour before

void Add(Component& c, Phase phase, int& slot) {
    if (slot != -1) return;  // in the list already, or its type never takes part
    PhaseList& list = S().lists[static_cast<int>(phase)];
    slot = static_cast<int>(list.items.size());
    list.items.push_back({&c});
}

void Remove(Component& c, Phase phase, int& slot) {
    if (slot < 0) return;
    PhaseList& list = S().lists[static_cast<int>(phase)];
    if (static_cast<size_t>(slot) < list.items.size() && list.items[slot].component == &c)
        list.items[slot].component = nullptr;
    slot = -1;
    list.holes = true;
}

}  // namespace

void ObjectLifecycle::SetLabel(SceneObject& o, uint64_t value) {
    o.m_label = value;
    o.m_labelTable = S().labelTable;
}

bool ObjectLifecycle::LabelOf(const SceneObject& o, uint64_t& value) {
    if (o.m_labelTable != S().labelTable) return false;
    value = o.m_label;
    return true;
}

namespace {

void Relabel(State& s) {
    s.relabel = false;
    ++s.labelEpoch;
    uint64_t next = 0;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (size_t i = 0; i < scene->roots().size(); ++i)
            scene->roots()[i]->Walk(
                [&](SceneObject& o) { ObjectLifecycle::SetLabel(o, next += kLabelSpacing); });
}

const std::vector<std::unique_ptr<SceneObject>>& Siblings(const SceneObject& o) {
    return o.parent() ? o.parent()->children() : o.scene()->roots();
}

// Index among its siblings, searched from the back: new objects are mostly last.
size_t IndexFromBack(const std::vector<std::unique_ptr<SceneObject>>& list, const SceneObject& o) {
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].get() == &o) return i;
    return list.size();
}

const SceneObject& LastDescendant(const SceneObject& o) {
    const SceneObject* at = &o;
    while (at->childCount() > 0)
        at = at->children().back().get();
    return *at;
}

// Labels of the objects just before and just after a new leaf in tree order; false when
// one is unknown (then everything is relabelled).
bool Neighbours(const SceneObject& leaf, uint64_t& before, uint64_t& after) {
    const auto& siblings = Siblings(leaf);
    const size_t at = IndexFromBack(siblings, leaf);
    if (at == siblings.size()) return false;
    std::vector<Scene*> scenes;  // only asked for at a scene's edge
    auto sceneIndex = [&](const Scene* scene) {
        if (scenes.empty()) scenes = SceneManager::LoadedScenes();
        const auto found = std::find(scenes.begin(), scenes.end(), scene);
        return static_cast<size_t>(found - scenes.begin());
    };
    before = 0;
    if (at > 0) {
        if (!ObjectLifecycle::LabelOf(LastDescendant(*siblings[at - 1]), before)) return false;
    } else if (leaf.parent()) {
        if (!ObjectLifecycle::LabelOf(*leaf.parent(), before)) return false;
    } else {
        const size_t i = sceneIndex(leaf.scene());
        if (i == scenes.size()) return false;
        for (size_t k = i; k-- > 0;) {
            if (scenes[k]->roots().empty()) continue;
            if (!ObjectLifecycle::LabelOf(LastDescendant(*scenes[k]->roots().back()), before))
                return false;
            break;
        }
    }
    after = UINT64_MAX;
    for (const SceneObject* o = &leaf; o; o = o->parent()) {
        const auto& list = Siblings(*o);
        const size_t i = IndexFromBack(list, *o);
        if (i + 1 < list.size()) return ObjectLifecycle::LabelOf(*list[i + 1], after);
        if (o->parent()) continue;
        const size_t k = sceneIndex(o->scene());
        if (k == scenes.size()) return false;
        for (size_t n = k + 1; n < scenes.size(); ++n)
            if (!scenes[n]->roots().empty())
                return ObjectLifecycle::LabelOf(*scenes[n]->roots().front(), after);
    }
    return true;
}

}  // namespace

void ObjectLifecycle::Inserted(SceneObject& object) {
    State& s = S();
    if (s.relabel) return;
    uint64_t before = 0, after = 0;
    if (object.childCount() > 0 || !Neighbours(object, before, after) || after - before < 2) {
        s.relabel = true;
        return;
    }
    SetLabel(object, before + std::min((after - before) / 2, kLabelStep));
}

void ObjectLifecycle::Prepare(Phase phase) {
    State& s = S();
    PhaseList& list = s.lists[static_cast<int>(phase)];
    const int p = static_cast<int>(phase);
    if (s.relabel && !list.items.empty()) Relabel(s);
    auto key = [&](Entry& e) {
        Component* c = e.component;
        const SceneObject& o = c->sceneObject();
        e.order = c->executionOrder();
        if (!ObjectLifecycle::LabelOf(o, e.label)) e.label = UINT64_MAX;  // not in a loaded scene
        e.position = 0;
        while (e.position < o.components().size() && o.components()[e.position].get() != c)
            ++e.position;
    };
    if (list.keyedAt != s.labelEpoch) {
        std::erase_if(list.items, [](const Entry& e) { return !e.component; });
        for (Entry& e : list.items)
            key(e);
        std::stable_sort(list.items.begin(), list.items.end());
        list.keyedAt = s.labelEpoch;
    } else if (list.keyedCount < list.items.size()) {
        // Labels held: the keyed entries are still in order. Those that joined since are
        // keyed and sorted alone, then merged in: one linear pass.
        const auto joined = list.items.begin() + static_cast<std::ptrdiff_t>(list.keyedCount);
        for (auto it = joined; it != list.items.end(); ++it)
            if (it->component) key(*it);
        std::stable_sort(joined, list.items.end());
        std::inplace_merge(list.items.begin(), joined, list.items.end());
        std::erase_if(list.items, [](const Entry& e) { return !e.component; });
    } else if (list.holes) {
        std::erase_if(list.items, [](const Entry& e) { return !e.component; });
    } else {
        return;
    }
    list.holes = false;
    list.keyedCount = list.items.size();
    for (size_t i = 0; i < list.items.size(); ++i)
        list.items[i].component->m_phaseSlot[p] = static_cast<int>(i);
}

void ObjectLifecycle::TreeChanged() {
    S().relabel = true;
}

size_t ObjectLifecycle::PhaseCount(Phase phase) {
    const auto& items = S().lists[static_cast<int>(phase)].items;
    return static_cast<size_t>(
        std::count_if(items.begin(), items.end(), [](const Entry& e) { return e.component; }));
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
    std::vector<Handle> pending;
    pending.swap(s.pendingSync);
    for (Handle h : pending)
        if (auto* c = Live<Component>(h)) Sync(*c);
    // The list's room goes back for the next build (a map makes thousands of small ones).
    pending.clear();
    if (s.pendingSync.empty()) s.pendingSync.swap(pending);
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
    // One walk marks the objects and lists their components: a map's tree is large.
    std::vector<Handle> components;
    root.Walk([&](SceneObject& o) {
        o.m_destroying = true;
        for (const auto& c : o.components())
            components.push_back(c->handle());
    });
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
        Component* c = list.items[i].component;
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
        Component* c = list.items[i].component;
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
        for (const Entry& e : list.items)
            if (e.component)
                for (int& slot : e.component->m_phaseSlot)
                    if (slot >= 0) slot = -1;  // a phase its type never takes part in stays so
        list = PhaseList{};
    }
    s.labelTable = NextLabelTable();
    s.relabel = true;
}

}  // namespace engine
