/*
 * Runs the scene layer through whole frames and compares the calls its components receive, in
 * order, with an expected list. A probe component appends its calls to one global list; the
 * fixture empties it before each test, and tests empty it again after their setup so that only the
 * step being tested is compared. Objects are made in the active scene, a frame is run to carry
 * them forward, and the fixture resets the loop afterwards. The last test uses another component
 * type, which lists its own instances, to compare a search of that list with a search of the
 * scenes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;

std::vector<std::string> g_calls;

// Records its lifecycle calls as "name.Call".
class Probe : public Component {
public:
    std::string label = "p";
    // Runs inside Update after that call is recorded, so whatever the hook causes stands after
    // "label.Update" in the list.
    std::function<void(Probe&)> onUpdate;

protected:
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override {
        g_calls.push_back(label + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// The open build scope holds back Awake until the label is set; otherwise the first calls would be
// recorded under the default "p". The scope closes on return, so Awake and OnEnable are already in
// the list when the caller gets the pointer, unless an outer scope or an inactive object holds
// them back.
Probe* AddProbe(SceneObject* o, const std::string& label) {
    ObjectLifecycle::BuildScope build;
    auto* p = o->AddComponent<Probe>();
    p->label = label;
    return p;
}

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        SceneManager::NewScene("Untitled");
    }
    void TearDown() override { FrameLoop::Reset(); }
};

TEST_F(SceneTest, LifecycleOrderAcrossFrames) {
    auto* o = SceneObject::Create("A");
    AddProbe(o, "a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    FrameLoop::RunFrame(0.1f);
    FrameLoop::RunFrame(0.1f);
    // Start comes once, before the first Update, and the second frame adds only the two update
    // calls.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                                 "a.LateUpdate"}));
}

TEST_F(SceneTest, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    auto* o = SceneObject::Create("Starter");
    Probe* p = nullptr;
    {
        // The component is switched off while the scope is still open, so it is already disabled
        // when it wakes: Awake is recorded, OnEnable is not.
        ObjectLifecycle::BuildScope build;
        p = o->AddComponent<Probe>();
        p->SetEnabled(false);
    }
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake"}));
    p->SetEnabled(true);
    FrameLoop::RunFrame(0.1f);
    // The list was not emptied in between, so the Awake of the first part still leads it. Enabling
    // brings OnEnable, and the Start held back so far comes with the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                                 "p.LateUpdate"}));
}

TEST_F(SceneTest, DeactivatingParentDisablesSubtree) {
    auto* root = SceneObject::Create("Root");
    auto* child = SceneObject::Create("Child", root);
    AddProbe(child, "c");
    g_calls.clear();
    // Only the root's own flag changes. The child keeps activeSelf true and is inactive through
    // its parent, which is why it comes back by itself when the root does.
    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    FrameLoop::RunFrame(0.1f);
    root->SetActive(true);
    // The frame run while the root was inactive adds nothing, and Start is missing because no
    // frame follows the reactivation.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(SceneTest, DestroyWaitsForEndOfFrameAndRefsReadNull) {
    auto* o = SceneObject::Create("Doomed");
    auto* p = AddProbe(o, "d");
    // The raw pointers o and p dangle once the frame has destroyed the object; after that only
    // these refs may be asked.
    Ref<Probe> ref = p;
    Ref<SceneObject> objRef = o;
    p->onUpdate = [](Probe& self) {
        Destroy(&self.sceneObject());
        g_calls.push_back(self.sceneObject().IsDestroying() ? "marked" : "unmarked");
    };
    g_calls.clear();
    FrameLoop::RunFrame(0.1f);
    // Destroy only marks the object during Update. It still gets its LateUpdate in the same frame,
    // and OnDisable and OnDestroy follow at the end.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.Start", "d.Update", "marked", "d.LateUpdate",
                                                 "d.OnDisable", "d.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(SceneManager::Find("Doomed"), nullptr);
}

TEST_F(SceneTest, DestroyImmediateDuringUpdateSkipsTheVictim) {
    auto* a = AddProbe(SceneObject::Create("A"), "a");
    Ref<Probe> b = AddProbe(SceneObject::Create("B"), "b");
    // Holding a Ref instead of a raw pointer lets the hook run again after B is gone: Get() then
    // gives null and nothing is destroyed twice.
    a->onUpdate = [b](Probe&) {
        if (Probe* victim = b.Get()) DestroyImmediate(&victim->sceneObject());
    };
    g_calls.clear();
    FrameLoop::RunFrame(0.1f);
    // Both Starts come before the first Update. B is destroyed at once, inside a's Update, so
    // b.Update and b.LateUpdate never come.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.OnDisable",
                                                 "b.OnDestroy", "a.LateUpdate"}));
}

TEST_F(SceneTest, FindByNameAndPath) {
    auto* ui = SceneObject::Create("UIRoot");
    auto* panel = SceneObject::Create("PanelRoot", ui);
    auto* pos = SceneObject::Create("pos3", SceneObject::Create("EventPosRoot", panel));
    struct Case {
        std::string query;
        SceneObject* want;
    };
    // A bare name is found at any depth, but a path has to begin at a root:
    // "PanelRoot/EventPosRoot" gives null because PanelRoot lies under UIRoot.
    const Case cases[] = {{"UIRoot", ui},
                          {"PanelRoot", panel},
                          {"UIRoot/PanelRoot", panel},
                          {"UIRoot/PanelRoot/EventPosRoot/pos3", pos},
                          {"PanelRoot/EventPosRoot", nullptr},
                          {"Missing", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(SceneManager::Find(c.query), c.want) << c.query;
    // A search from an object starts below it, so its own name is not part of the path.
    EXPECT_EQ(panel->Find("EventPosRoot/pos3"), pos);
    EXPECT_EQ(pos->Path(), "UIRoot/PanelRoot/EventPosRoot/pos3");
    panel->SetActive(false);
    EXPECT_EQ(SceneManager::Find("pos3"), nullptr);  // inactive objects are not found by name
    // Unlike the search by SceneManager, the one from an object also goes through inactive
    // children.
    EXPECT_EQ(ui->Find("PanelRoot/EventPosRoot/pos3"), pos);
}

TEST_F(SceneTest, SiblingOrderAndReparenting) {
    auto* root = SceneObject::Create("Root");
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalScale({2, 2, 2});
    auto* a = SceneObject::Create("a", root);
    auto* b = SceneObject::Create("b", root);
    auto* c = SceneObject::Create("c", root);
    // The order becomes c, a, b, which moves a to index 1; making c the last sibling then gives a,
    // b, c.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    c->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), c);

    b->SetLocalPosition({1, 0, 0});
    // The parent's scale applies before its offset: 10 + 2 * 1 = 12.
    EXPECT_EQ(b->position(), (Vec3{12, 0, 0}));
    // With true the world position is kept, so without a parent the local position becomes 12 as
    // well.
    b->SetParent(nullptr, true);
    EXPECT_EQ(b->position(), (Vec3{12, 0, 0}));
    EXPECT_EQ(root->childCount(), 2);
    // With false the local position 12 is kept and the world position moves instead: 10 + 2 * 12 =
    // 34.
    b->SetParent(root, false);
    EXPECT_EQ(b->localPosition(), (Vec3{12, 0, 0}));
    EXPECT_EQ(b->position(), (Vec3{34, 0, 0}));
    root->SetParent(b);  // own descendant: refused
    EXPECT_EQ(root->parent(), nullptr);
}

TEST_F(SceneTest, ComponentQueries) {
    auto* root = SceneObject::Create("Root");
    auto* mid = SceneObject::Create("Mid", root);
    auto* leaf = SceneObject::Create("Leaf", mid);
    auto* p = AddProbe(leaf, "leaf");
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), p);
    // The search upwards begins with the object itself, so the leaf finds its own probe.
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), p);
    // The leaf's own flag stays set; its inactive parent alone hides the probe from each query
    // that doesn't ask for inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
    EXPECT_EQ(SceneManager::FindObjectsOfType<Probe>().size(), 0u);
    EXPECT_EQ(SceneManager::FindObjectsOfType<Probe>(true).size(), 1u);
}

TEST_F(SceneTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    int builds = 0;
    SceneManager::RegisterScene("Scenes/Next", [&](Scene&) {
        ++builds;
        AddProbe(SceneObject::Create("Fresh"), "fresh");
    });
    auto* keep = SceneObject::Create("Keep");
    SceneManager::DontDestroyOnLoad(keep);
    AddProbe(SceneObject::Create("Old"), "old");
    g_calls.clear();
    SceneManager::LoadScene("Scenes/Next");
    EXPECT_EQ(builds, 0);  // deferred to the next frame
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(SceneManager::Find("Old"), nullptr);
    EXPECT_EQ(SceneManager::Find("Keep"), keep);
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Next");
    // The old scene is taken down before the new one wakes, so "fresh" can't come first in the
    // list.
    EXPECT_EQ(g_calls.front(), "old.OnDisable");
    // A path that was never registered is reported by the return value.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Scenes/Nowhere"));
}

TEST_F(SceneTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    SceneManager::RegisterScene("Scenes/Built", [](Scene&) {
        // No scope is opened here: the load itself holds back Awake while the builder runs, so the
        // list is still empty on the next line and the label is in place when the calls come.
        auto* p = SceneObject::Create("X")->AddComponent<Probe>();
        EXPECT_TRUE(g_calls.empty());
        p->label = "configured";
    });
    SceneManager::LoadSceneNow("Scenes/Built");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

// A scene marked to be kept is set aside, inactive, by a load of another scene, and the
// next load of its path brings the same objects back: nothing is built, woken or started
// again, and a root that was inactive stays so. Other scenes are built afresh each time.
TEST_F(SceneTest, AKeptSceneIsSetAsideAndComesBackAsItWasLeft) {
    int homeBuilds = 0, awayBuilds = 0;
    SceneManager::RegisterScene("Scenes/Home", [&](Scene&) {
        ++homeBuilds;
        AddProbe(SceneObject::Create("Map"), "map");
        SceneObject* hidden = SceneObject::Create("Hidden");
        hidden->SetActive(false);
        AddProbe(hidden, "hidden");
    });
    SceneManager::RegisterScene("Scenes/Away", [&](Scene&) {
        ++awayBuilds;
        AddProbe(SceneObject::Create("Away"), "away");
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Scenes/Home"));
    SceneManager::ActiveScene().SetKeepWhenLeft(true);
    const Ref<SceneObject> map(SceneManager::Find("Map"));
    // Looked up among the roots because SceneManager::Find passes over inactive objects.
    const Ref<SceneObject> hidden(SceneManager::ActiveScene().FindRoot("Hidden"));
    FrameLoop::RunFrame(0.1f);
    // Makes one deferred load, runs the frame that carries it out and returns the calls it caused.
    // The suffix "Update" also matches "LateUpdate", so both per-frame calls are dropped and only
    // changes of state remain.
    const auto trip = [&](const std::string& path) {
        g_calls.clear();
        SceneManager::LoadScene(path);
        FrameLoop::RunFrame(0.1f);
        std::erase_if(g_calls, [](const std::string& c) { return c.ends_with("Update"); });
        return g_calls;
    };

    // The map is disabled but not destroyed, and the hidden root, inactive all along, records
    // nothing.
    EXPECT_EQ(trip("Scenes/Away"), (std::vector<std::string>{"map.OnDisable", "away.Awake",
                                                             "away.OnEnable", "away.Start"}));
    EXPECT_TRUE(SceneManager::IsKept("Scenes/Home"));
    // The kept objects are out of reach by name, yet the ref shows that they are still alive.
    EXPECT_EQ(SceneManager::Find("Map"), nullptr);
    ASSERT_NE(map.Get(), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().path(), "Scenes/Away");

    EXPECT_EQ(trip("Scenes/Home"),
              (std::vector<std::string>{"away.OnDisable", "away.OnDestroy", "map.OnEnable"}));
    EXPECT_EQ(homeBuilds, 1);
    EXPECT_FALSE(SceneManager::IsKept("Scenes/Home"));
    EXPECT_EQ(SceneManager::Find("Map"), map.Get());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(SceneManager::ActiveScene().path(), "Scenes/Home");
    // Asked for while it shows, it stays as it is.
    EXPECT_EQ(trip("Scenes/Home"), std::vector<std::string>{});

    // The other scene is new on each visit; quitting frees the kept one too.
    trip("Scenes/Away");
    EXPECT_EQ(awayBuilds, 2);
    g_calls.clear();
    SceneManager::UnloadAll();
    // Only the presence of the call is checked, since other objects record theirs during the same
    // unload.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "map.OnDestroy"), g_calls.end());
    EXPECT_EQ(map.Get(), nullptr);
    EXPECT_EQ(hidden.Get(), nullptr);
}

}  // namespace

namespace {

// Finds its instances by the list it keeps, as a type does that must not walk a large map.
class Listed : public Component {
public:
    // Each instance is in the list from construction to destruction, so its raw pointers stay
    // valid whether or not the object is active. The list is in order of creation, which says
    // nothing about the place in the tree.
    Listed() { All().push_back(this); }
    ~Listed() override { std::erase(All(), this); }
    static std::vector<Listed*>& All() {
        static std::vector<Listed*> all;
        return all;
    }
};

}  // namespace

TEST_F(SceneTest, FirstInTreeOrderFindsWhatTheWalkFinds) {
    SceneManager::RegisterScene(
        "Scenes/Extra", [](Scene&) { SceneObject::Create("ExtraRoot")->AddComponent<Listed>(); });
    // Made out of tree order: later siblings first, deep before shallow.
    auto* a = SceneObject::Create("A");
    auto* b = SceneObject::Create("B");
    auto* a2 = SceneObject::Create("A2", a);
    auto* a1 = SceneObject::Create("A1", a);
    auto* a1x = SceneObject::Create("X", a1);
    for (SceneObject* o : {b, a2, a1x, a1})
        o->AddComponent<Listed>();
    a1->AddComponent<Listed>();  // a second one on the same object: the first is found
    a1->SetSiblingIndex(0);
    // Loaded beside the current scene, so the roots made above stay and the search has to cover
    // two scenes.
    ASSERT_TRUE(SceneManager::LoadSceneAdditiveNow("Scenes/Extra"));
    // The steps build on each other. Without inactive objects the answer moves from A1 to A2, to
    // B, to ExtraRoot and at last to null; with them it stays the first component on A1.
    const std::vector<std::function<void()>> steps = {
        [] {},
        [&] { a1->SetActive(false); },  // its child goes with it
        [&] { a2->SetActive(false); },  // to the next root
        [&] { b->SetParent(a2); },      // under an inactive object
        [&] { a->SetActive(false); },   // to the other scene
        [&] { Destroy(SceneManager::Find("ExtraRoot")); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        // Destroy takes effect only at the end of a frame, so the last step needs this before the
        // comparison.
        FrameLoop::RunFrame(0.1f);
        for (bool inactive : {false, true})
            EXPECT_EQ(SceneManager::FirstInTreeOrder(Listed::All(), inactive),
                      SceneManager::FindObjectOfType<Listed>(inactive));
    }
    // Instances are still listed but all are inactive, and by default those don't count.
    EXPECT_EQ(SceneManager::FirstInTreeOrder(Listed::All()), nullptr);
}
