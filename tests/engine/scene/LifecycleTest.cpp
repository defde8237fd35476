// Misuse the object model must survive: throwing callbacks, destroys and loads from inside
// callbacks, and the per-phase lists that keep idle components out of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;
using testing_support::LogCapture;

// Runs objects through scene loads, destroys and whole frames, then checks which callbacks ran, in
// what order, and what was logged. An Actor appends each call to this one process-wide list and
// then runs the hook stored under that callback's name, which lets a test throw, destroy or load
// from the middle of a callback. Place builds such objects, FrameLoop::RunFrame drives them, and
// the tests read the list through Count or compare it whole. The fixture empties the list before
// each of its tests; a test clears it again where only later calls matter. The random-edit test
// keeps its own record in Recorder::order, and the exit test runs without the fixture in a child
// process.
std::vector<std::string> g_calls;

// Records its calls as "label.Call"; `hooks` runs extra code (or throws) in a named call.
class Actor : public Component {
public:
    // The default shows up in the list when an actor wakes before its label is set, as the
    // "a.Awake" check after the broken scene build relies on.
    std::string label = "a";
    // Keyed by the bare callback name, such as "Update", without the label.
    std::map<std::string, std::function<void(Actor&)>> hooks;

protected:
    void Awake() override { Call("Awake"); }
    void OnEnable() override { Call("OnEnable"); }
    void OnDisable() override { Call("OnDisable"); }
    void Start() override { Call("Start"); }
    void Update() override { Call("Update"); }
    void LateUpdate() override { Call("LateUpdate"); }
    void OnDestroy() override { Call("OnDestroy"); }

private:
    // The call is recorded before its hook runs, so a hook that throws is still counted. The label
    // is read at that moment too: one changed inside a hook first shows in the next recorded call.
    void Call(const std::string& name) {
        g_calls.push_back(label + "." + name);
        const auto hook = hooks.find(name);
        if (hook != hooks.end()) hook->second(*this);
    }
};

// Overrides no phase: stays out of every list once its type is known.
class Idle : public Component {};

// Runs after the default order, whatever its place in the tree.
class Follower : public Component {
public:
    static constexpr int kExecutionOrder = 100;

protected:
    void Update() override { g_calls.push_back("follower.Update"); }
    void LateUpdate() override { g_calls.push_back("follower.LateUpdate"); }
};

// Creates an object with one Actor. Label and hooks are in place before Awake runs, so "Awake" and
// "OnEnable" can be hooked like the later callbacks. The returned pointer owns nothing and dangles
// once the object is destroyed.
Actor* Place(const std::string& objectName, const std::string& label,
             std::map<std::string, std::function<void(Actor&)>> hooks = {},
             SceneObject* parent = nullptr) {
    // Holds Awake back until this function is done with the actor. Without it AddComponent would
    // wake the actor at once, under the label "a" and with no hooks.
    ObjectLifecycle::BuildScope build;
    auto* a = SceneObject::Create(objectName, parent)->AddComponent<Actor>();
    a->label = label;
    a->hooks = std::move(hooks);
    return a;
}

// The hook keeps only the pointer, so the text must outlive it; the callers pass string literals.
auto Throw(const char* what) {
    return [what](Actor&) { throw std::runtime_error(what); };
}

// Matches the whole "label.Call" text, so "a.Update" does not count "a.LateUpdate". The result is
// an int so that it compares with plain literals without a signedness mismatch.
int Count(const std::string& call) {
    return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call));
}

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        SceneManager::NewScene("Untitled");
    }
    // A test may leave the loop ended, as the one that quits does; the next test in the process
    // needs RunFrame to work again.
    void TearDown() override { FrameLoop::Reset(); }
};

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    for (const std::string callback :
         {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(callback);
        SceneManager::NewScene("Untitled");
        g_calls.clear();
        // Made anew for each callback, so the exact comparison below sees only this round's
        // exceptions.
        LogCapture log;
        // Bad destroys its object in Update, so the deferred destroys run too.
        std::map<std::string, std::function<void(Actor&)>> hooks{
            {"Update", [](Actor& self) { Destroy(&self.sceneObject()); }}};
        // For "Update" this replaces the destroying hook above, so the new one has to destroy the
        // object itself before it throws. For the other callbacks both hooks are present.
        hooks[callback] = [callback](Actor& self) {
            if (callback == "Update") Destroy(&self.sceneObject());
            throw std::runtime_error("boom");
        };
        Place("Bad", "bad", hooks);
        Place("Good", "good");
        FrameLoop::RunFrame(0.1f);
        EXPECT_EQ(Count("good.LateUpdate"), 1);
        // Holds for "Awake" and "Start" as well: after such a throw the component still gets its
        // Update, which is where the destroy is asked for.
        EXPECT_EQ(SceneManager::Find("Bad"), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Exception),
                  (std::vector<std::string>{callback + " of Actor on 'Bad' threw: boom"}));
    }
}

TEST_F(LifecycleTest, AThrowingInvokeCallbackIsLoggedWithItsComponent) {
    LogCapture log;
    Actor* a = Place("Timer", "t");
    // The delay is shorter than the 0.1 frame below, so the call falls due within that one frame.
    a->Invoke(0.05f, [] { throw std::runtime_error("late"); });
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(Count("t.LateUpdate"), 1);
    EXPECT_EQ(log.Texts(LogLevel::Exception),
              (std::vector<std::string>{"Invoke of Actor on 'Timer' threw: late"}));
}

TEST_F(LifecycleTest, AThrowInsideABuildHoldsNoLaterAwakeBack) {
    LogCapture log;
    SceneManager::RegisterScene("Scenes/Broken", [](Scene&) {
        Place("Built", "built");
        throw std::runtime_error("half built");
    });
    // A builder that throws does not fail the load: what it had built by then stays and wakes.
    EXPECT_TRUE(SceneManager::LoadSceneNow("Scenes/Broken"));
    EXPECT_EQ(Count("built.Awake"), 1);
    EXPECT_EQ(log.Texts(LogLevel::Exception),
              (std::vector<std::string>{"building scene Scenes/Broken threw: half built"}));
    // The label is set after AddComponent on purpose. If the actor wakes inside AddComponent, its
    // Awake is recorded under the default "a"; if a scope were still open, there would be no such
    // entry.
    SceneObject::Create("Later")->AddComponent<Actor>()->label = "later";
    EXPECT_EQ(Count("a.Awake"), 1);  // woke at once: no build scope left open
}

TEST_F(LifecycleTest, ThrowsDuringDestructionNeverStallALoad) {
    for (const char* callback : {"OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(callback);
        LogCapture log;
        SceneManager::NewScene("Untitled");
        auto* root = SceneObject::Create("Root");
        // The throw comes from a child while its parent is being destroyed; "Other" below throws
        // while a scene load clears the old scene. Both ways must get to their end.
        Place("Child", "child", {{callback, Throw("no")}}, root);
        DestroyImmediate(root);
        EXPECT_EQ(SceneManager::Find("Root"), nullptr);
        Place("Other", "other", {{callback, Throw("no")}});
        SceneManager::RegisterScene("Scenes/Next", [](Scene&) {});
        EXPECT_TRUE(SceneManager::LoadSceneNow("Scenes/Next"));  // used to loop for ever
        EXPECT_EQ(SceneManager::Find("Other"), nullptr);
    }
}

TEST_F(LifecycleTest, ALoadFromOnDestroyDuringALoadIsRefused) {
    SceneManager::RegisterScene("Scenes/A", [](Scene&) {
        Place(
            "Leaver", "leaver",
            {{"OnDestroy", [](Actor&) { EXPECT_FALSE(SceneManager::LoadSceneNow("Scenes/A")); }}});
    });
    SceneManager::RegisterScene("Scenes/B", [](Scene&) { Place("Arrival", "b"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Scenes/A"));
    // Started after the first load, so the list of errors holds only what loading Scenes/B causes.
    LogCapture log;
    EXPECT_TRUE(SceneManager::LoadSceneNow("Scenes/B"));
    EXPECT_EQ(SceneManager::ActiveScene().path(), "Scenes/B");
    EXPECT_NE(SceneManager::Find("Arrival"), nullptr);
    EXPECT_EQ(
        log.Errors(),
        (std::vector<std::string>{"LoadSceneNow refused while Scenes/B is loading: Scenes/A"}));
}

TEST_F(LifecycleTest, ALoadFromOnDestroyDuringAnUnloadIsRefused) {
    SceneManager::RegisterScene("Scenes/City", [](Scene&) {
        Place("Back", "back", {{"OnDestroy", [](Actor&) {
                                    EXPECT_FALSE(SceneManager::LoadSceneAdditiveNow("Scenes/City"));
                                }}});
    });
    // The same hook is tried on both ways out: first City is unloaded alone, then NewScene clears
    // every scene. The second round can load City again because the first left nothing of it
    // behind.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "every scene" : "the additive scene");
        ASSERT_TRUE(SceneManager::LoadSceneAdditiveNow("Scenes/City"));
        LogCapture log;
        if (all) {
            SceneManager::NewScene("Untitled");
        } else {
            EXPECT_TRUE(SceneManager::UnloadSceneNow("Scenes/City"));
        }
        EXPECT_EQ(SceneManager::GetScene("Scenes/City"), nullptr);
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{"LoadSceneAdditiveNow refused while "
                                                          "scenes unload: Scenes/City"}));
    }
}

// The child's component is destroyed first, and its OnDestroy then asks for a destroy that reaches
// back to itself or to what holds it.
TEST_F(LifecycleTest, OnDestroyRunsOnceWhateverItDestroys) {
    struct Case {
        const char* name;
        // What the child's OnDestroy destroys: given the child's component.
        std::function<void(Actor&)> destroy;
    };
    const Case cases[] = {
        {"the parent", [](Actor& a) { DestroyImmediate(a.sceneObject().parent()); }},
        {"its own object", [](Actor& a) { DestroyImmediate(&a.sceneObject()); }},
        {"itself", [](Actor& a) { DestroyImmediate(&a); }},
        {"the parent later", [](Actor& a) { Destroy(a.sceneObject().parent()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::NewScene("Untitled");
        g_calls.clear();
        Actor* parent = Place("Parent", "parent");
        Actor* child = Place("Child", "child", {{"OnDestroy", c.destroy}}, &parent->sceneObject());
        DestroyImmediate(child);
        // Gives the deferred Destroy of "the parent later" a frame to run in.
        FrameLoop::RunFrame(0.1f);
        EXPECT_EQ(Count("child.OnDestroy"), 1);
        // At this point the count depends on the case: 1 where the child destroyed the parent, 0
        // where it destroyed only its object or itself. The NewScene below removes a parent that
        // is left, so from there on it is exactly 1 in each case.
        EXPECT_LE(Count("parent.OnDestroy"), 1);
        SceneManager::NewScene("Untitled");
        EXPECT_EQ(Count("child.OnDestroy"), 1);
        EXPECT_EQ(Count("parent.OnDestroy"), 1);
    }
}

TEST_F(LifecycleTest, DestroyingTheParentFromAChildsOnDestroyWaitsForTheChild) {
    Actor* parent = Place("Parent", "parent");
    Place("Child", "child",
          {{"OnDestroy", [](Actor& a) { DestroyImmediate(a.sceneObject().parent()); }}},
          &parent->sceneObject());
    // A Ref tests false once its object is gone, where the raw parent pointer would dangle.
    Ref<SceneObject> parentRef = &parent->sceneObject();
    // Drops the Awake and OnEnable entries, so the comparison below covers the destruction alone.
    g_calls.clear();
    DestroyImmediate(parent->sceneObject().GetChild(0));
    EXPECT_FALSE(parentRef);  // freed as soon as the child's destruction ended
    // The child ends before the parent starts, and the parent's own destruction does not call the
    // child a second time.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy",
                                                 "parent.OnDisable", "parent.OnDestroy"}));
}

TEST_F(LifecycleTest, LoadSceneNowInsideAFrameWaitsForTheNextFrame) {
    SceneManager::RegisterScene("Scenes/Next", [](Scene&) { Place("Arrival", "next"); });
    LogCapture log;
    Place("Caller", "caller", {{"Update", [](Actor& self) {
                                    EXPECT_FALSE(SceneManager::LoadSceneNow("Scenes/Next"));
                                    // Writes to the caller after the load was asked for. Had the
                                    // load replaced the scene on the spot, this would touch a
                                    // destroyed component; the new label in this frame's
                                    // LateUpdate shows that the caller lived on.
                                    self.label = "still alive";
                                }}});
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(Count("still alive.LateUpdate"), 1);
    EXPECT_EQ(SceneManager::Find("Arrival"), nullptr);
    EXPECT_EQ(
        log.Errors(),
        (std::vector<std::string>{
            "LoadSceneNow inside a frame; Scenes/Next loads at the start of the next frame"}));
    FrameLoop::RunFrame(0.1f);
    EXPECT_NE(SceneManager::Find("Arrival"), nullptr);
    EXPECT_EQ(SceneManager::Find("Caller"), nullptr);
}

TEST_F(LifecycleTest, IdleComponentsLeaveThePhaseLists) {
    for (int i = 0; i < 100; ++i)
        SceneObject::Create("idle")->AddComponent<Idle>();
    Place("Busy", "busy");
    FrameLoop::RunFrame(0.1f);  // the first Update and LateUpdate tell what a type leaves out
    EXPECT_EQ(ObjectLifecycle::PhaseCount(Phase::Start), 0u);
    EXPECT_EQ(ObjectLifecycle::PhaseCount(Phase::Update), 1u);
    EXPECT_EQ(ObjectLifecycle::PhaseCount(Phase::LateUpdate), 1u);
    SceneObject::Create("idle")->AddComponent<Idle>();  // known type: only the Start list
    EXPECT_EQ(ObjectLifecycle::PhaseCount(Phase::Update), 1u);
    // Takes the actor out of the list at once; the count below is read without another frame.
    SceneManager::Find("Busy")->SetActive(false);
    EXPECT_EQ(ObjectLifecycle::PhaseCount(Phase::Update), 0u);
}

// Phases a type overrides, however it declares them; the rest it never joins, even before
// any frame has run one.
class UpdatesOnly : public Component {
protected:
    void Update() override {}
};
// The override is public here and private in StartsOnly, while the other components keep theirs
// protected: access must not decide whether a phase is found.
class LateUpdatesInPublic : public Component {
public:
    void LateUpdate() override {}
};
class StartsOnly : public Component {
    void Start() override {}
};
// Declares nothing itself; the Update it gets from its base has to count all the same.
class InheritsUpdate : public UpdatesOnly {};

TEST_F(LifecycleTest, TypesJoinOnlyThePhasesTheyOverride) {
    struct Case {
        const char* type;
        std::function<void(SceneObject&)> add;
        // List sizes expected right after AddComponent, before any frame. A type with only Update
        // or LateUpdate is expected in the Start list too, so its row reads 1, 1, 0 or 1, 0, 1;
        // only the type with no phase at all has 0 there.
        size_t start, update, late;
    };
    const std::vector<Case> cases = {
        {"none", [](SceneObject& o) { o.AddComponent<Idle>(); }, 0, 0, 0},
        {"Update", [](SceneObject& o) { o.AddComponent<UpdatesOnly>(); }, 1, 1, 0},
        {"public LateUpdate", [](SceneObject& o) { o.AddComponent<LateUpdatesInPublic>(); }, 1, 0,
         1},
        {"private Start", [](SceneObject& o) { o.AddComponent<StartsOnly>(); }, 1, 0, 0},
        {"inherited Update", [](SceneObject& o) { o.AddComponent<InheritsUpdate>(); }, 1, 1, 0},
        {"every phase", [](SceneObject& o) { o.AddComponent<Actor>(); }, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Empties the lists of the previous case's component, so each case counts from zero.
        ObjectLifecycle::Reset();
        c.add(*SceneObject::Create("o"));
        EXPECT_EQ(ObjectLifecycle::PhaseCount(Phase::Start), c.start);
        EXPECT_EQ(ObjectLifecycle::PhaseCount(Phase::Update), c.update);
        EXPECT_EQ(ObjectLifecycle::PhaseCount(Phase::LateUpdate), c.late);
    }
}

TEST_F(LifecycleTest, PhasesRunInTreeOrderAsTheTreeChanges) {
    auto* root = SceneObject::Create("Root");
    Place("A", "a", {}, root);
    Place("B", "b", {}, root);
    Actor* c = Place("C", "c", {}, root);
    FrameLoop::RunFrame(0.1f);
    // Keeps the Update calls in the order they ran. The dot in ".Update" matters: "a.LateUpdate"
    // ends with "Update" but not with ".Update".
    auto updates = [] {
        std::vector<std::string> out;
        for (const auto& call : g_calls)
            if (call.ends_with(".Update")) out.push_back(call);
        return out;
    };
    g_calls.clear();
    c->sceneObject().SetAsFirstSibling();
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"c.Update", "a.Update", "b.Update"}));
    g_calls.clear();
    // A becomes C's child. A parent updates before its children and B still follows C, so the
    // expected order stays c, a, b.
    SceneManager::Find("Root/A")->SetParent(&c->sceneObject());
    // Leaves the list and joins it again. C must return to its place in the tree, not to the end
    // of the list.
    c->SetEnabled(false);
    c->SetEnabled(true);
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"c.Update", "a.Update", "b.Update"}));
    g_calls.clear();
    // Root's children go from C, B to B, C, and A moves along under C.
    SceneManager::Find("B")->SetAsFirstSibling();
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"b.Update", "c.Update", "a.Update"}));
}

// Records the order its instances update in.
class Recorder : public Component {
public:
    // Shared by all instances and cleared by the test before each checked frame. The pointers are
    // only compared, never followed.
    static inline std::vector<const Recorder*> order;

protected:
    void Update() override { order.push_back(this); }
};

TEST_F(LifecycleTest, UpdateOrderMatchesAWalkOfTheTreeAfterRandomEdits) {
    // A fixed seed gives the same edits on each run, so a failing step number can be reached
    // again.
    std::mt19937 random(7);
    // Destroyed objects stay in this vector as empty Refs; pick skips them.
    std::vector<Ref<SceneObject>> objects;
    // Tries up to eight random entries and returns null when the vector is empty or each try hit a
    // destroyed object. Callers must handle null.
    auto pick = [&]() -> SceneObject* {
        for (int tries = 0; tries < 8 && !objects.empty(); ++tries)
            if (SceneObject* o = objects[random() % objects.size()].Get()) return o;
        return nullptr;
    };
    for (int step = 0; step < 300; ++step) {
        SceneObject* o = pick();
        switch (random() % 7) {
            case 0:
            case 1: {  // a new object, mostly under another
                // Three times in four the new object goes under the picked one. Otherwise, or when
                // pick found nothing, it becomes a root.
                SceneObject* made = SceneObject::Create("o", random() % 4 ? o : nullptr);
                made->AddComponent<Recorder>();
                objects.push_back(made);
                break;
            }
            case 2:
                // An index from 0 to 2 may lie past the last sibling, so that input is covered
                // too.
                if (o) o->SetSiblingIndex(static_cast<int>(random() % 3));
                break;
            case 3:
                // The second pick can return the object itself or one of its descendants, so
                // parents that would close a loop are tried as well. One time in three the parent
                // is null.
                if (o) o->SetParent(random() % 3 ? pick() : nullptr);
                break;
            case 4:
                if (o) DestroyImmediate(o);
                break;
            case 5:
                if (o) o->SetActive(!o->activeSelf());
                break;
            case 6:
                if (o && !o->components().empty()) {
                    // The cast holds because a Recorder is the only component this test adds.
                    auto* c = static_cast<Recorder*>(o->components()[0].get());
                    c->SetEnabled(!c->enabled());
                }
                break;
        }
        // Checks after steps 4, 9, 14 and so on to 299, which makes 60 frames. Five edits pile up
        // between checks, so the order must also survive several changes at once.
        if (step % 5 != 4) continue;
        Recorder::order.clear();
        FrameLoop::RunFrame(0.1f);
        std::vector<const Recorder*> walk;
        for (Scene* scene : SceneManager::LoadedScenes())
            for (const auto& root : scene->roots())
                root->Walk(
                    [&](SceneObject& x) {
                        // Rebuilds the expected order from the tree alone, scene by scene and root
                        // by root, leaving out what is inactive or disabled. Update changes
                        // nothing in the tree, so walking it after the frame gives the order the
                        // frame had.
                        for (Recorder* r : x.GetComponents<Recorder>())
                            if (r->isActiveAndEnabled()) walk.push_back(r);
                    },
                    false);
        ASSERT_EQ(Recorder::order, walk) << "after step " << step;
    }
}

TEST_F(LifecycleTest, ExecutionOrderRunsLaterTypesAfterTheRest) {
    // Placed first in the tree, so tree order alone would run it first.
    SceneObject::Create("Camera")->AddComponent<Follower>();
    Place("Target", "target");
    Place("Other", "other");
    // Gets Awake, OnEnable and Start over with; the second frame then records only Update and
    // LateUpdate. The order counts within a phase: the follower's Update still comes before the
    // target's LateUpdate.
    FrameLoop::RunFrame(0.1f);
    g_calls.clear();
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"target.Update", "other.Update", "follower.Update",
                                                 "target.LateUpdate", "other.LateUpdate",
                                                 "follower.LateUpdate"}));
}

TEST_F(LifecycleTest, AdditiveScenesLoadBesideAndUnloadAlone) {
    SceneManager::RegisterScene("Scenes/Base", [](Scene&) { Place("BaseRoot", "base"); });
    SceneManager::RegisterScene("Scenes/City", [](Scene&) { Place("CityRoot", "city"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Scenes/Base"));
    ASSERT_TRUE(SceneManager::LoadSceneAdditiveNow("Scenes/City"));
    ASSERT_EQ(SceneManager::LoadedScenes().size(), 2u);
    EXPECT_EQ(SceneManager::ActiveScene().path(), "Scenes/Base");
    // The new object belongs to the additive scene although Scenes/Base is still the active one.
    EXPECT_EQ(SceneManager::Find("CityRoot")->scene(), SceneManager::GetScene("Scenes/City"));
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(Count("city.Update"), 1);
    EXPECT_EQ(Count("base.Update"), 1);

    SceneManager::UnloadScene("Scenes/City");  // at the start of the next frame
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(Count("city.OnDestroy"), 1);
    EXPECT_EQ(Count("base.OnDestroy"), 0);
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);
    // One Update from each of the two frames: unloading City did not disturb the base scene.
    EXPECT_EQ(Count("base.Update"), 2);

    LogCapture log;
    EXPECT_FALSE(SceneManager::UnloadSceneNow("Scenes/City"));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"no additive scene to unload: Scenes/City"}));
    ASSERT_TRUE(SceneManager::LoadSceneAdditiveNow("Scenes/City"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Scenes/Base"));  // a single load replaces both
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u);
    // One from the unload above and one from this single load.
    EXPECT_EQ(Count("city.OnDestroy"), 2);
}

TEST_F(LifecycleTest, QuitEndsTheLoopAndTearsTheScenesDown) {
    Place("Player", "p", {{"Update", [](Actor&) { Application::Quit(); }}});
    // The frame that asks to quit still returns true, and the scenes are torn down before it
    // returns. Only the next call returns false, and it runs no Update.
    EXPECT_TRUE(FrameLoop::RunFrame(0.1f));
    EXPECT_EQ(Count("p.LateUpdate"), 1);  // the frame that asked runs to its end
    EXPECT_EQ(Count("p.OnDestroy"), 1);
    EXPECT_FALSE(FrameLoop::RunFrame(0.1f));
    EXPECT_EQ(Count("p.Update"), 1);
}

TEST_F(LifecycleTest, DeactivatingCancelsInvokeCallsAndDisablingDoesNot) {
    int calls = 0;
    Actor* a = Place("Timer", "t");
    a->Invoke(0.05f, [&] { ++calls; });
    // Disabled before the call is due, yet the call still comes.
    a->SetEnabled(false);
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(calls, 1);
    a->SetEnabled(true);
    a->Invoke(0.05f, [&] { ++calls; });
    // Switched off and on again before the call is due. It is cancelled, not paused, so the count
    // stays at 1.
    a->sceneObject().SetActive(false);
    a->sceneObject().SetActive(true);
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(calls, 1);
}

// The process ends with live objects in a scene made before any object: their slots must
// outlive them (the sanitizer run reports a use after free otherwise).
class SlotChecker : public Component {
public:
    // Looks itself up through its own slot while it is being destroyed. A slot that no longer
    // leads here aborts the process, which then does not end with code 0.
    ~SlotChecker() override {
        if (Object::FromHandle(handle()) != this) std::abort();
    }
};

TEST(EngineContextDeathTest, ExitWithLiveObjectsFreesThemBeforeTheirSlots) {
    // This style starts the test program again for the child and runs only this test there, so no
    // earlier test has made objects or scenes in that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit destroys static objects but no locals, and nothing here tears the scene down
    // first. The eight objects are therefore freed by static destruction alone, which is the order
    // under test.
    EXPECT_EXIT(
        {
            SceneManager::RegisterScene("Scenes/Exit", [](Scene&) {});
            SceneManager::LoadSceneNow("Scenes/Exit");
            for (int i = 0; i < 8; ++i)
                SceneObject::Create("live")->AddComponent<SlotChecker>();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
