/*
 * Covers two kinds of single instance. BaseSingleton makes a plain object on first access and
 * keeps it until the engine context is reset, while Singleton looks for a component in the current
 * scene and creates one if none is there. Compile-time assertions check that managers have no
 * constructor that outside code can call. The scene tests open a new scene first, and destruction,
 * quitting and re-entry are each played through.
 */
#include "game/frame/Singleton.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "engine/core/EngineContext.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/BaseSingleton.h"
#include "game/frame/TimerMgr.h"
#include "support/LogCapture.h"

namespace {

using engine::SceneManager;
using engine::SceneObject;
using testing_support::LogCapture;

class CountingMgr : public game::BaseSingleton<CountingMgr> {
public:
    void Init() override { ++inits; }
    int inits = 0;

private:
    // The base class creates the object, so it needs access to the private constructor.
    friend class game::BaseSingleton<CountingMgr>;
    CountingMgr() = default;
};

// The trait is evaluated from outside the class, so a private constructor counts as absent.
static_assert(!std::is_default_constructible_v<CountingMgr>);
static_assert(!std::is_default_constructible_v<game::TimerMgr>);

// The compile-time check of managers: any constructor code outside can reach is refused.
struct WithArgs : game::BaseSingleton<WithArgs> {
    explicit WithArgs(int) {}
};
struct WithText : game::BaseSingleton<WithText> {
    WithText(const std::string&, float) {}
};
struct WithOverloads : game::BaseSingleton<WithOverloads> {  // two of one arity compete
    explicit WithOverloads(int) {}
    explicit WithOverloads(std::string) {}
};
// Four parameters, including pointers, check that detection does not stop at short argument lists.
struct WithFour : game::BaseSingleton<WithFour> {
    WithFour(int, int, const char*, double*) {}
};
// Has a default and a one-argument constructor, both private, so the check must look at access and
// not just at whether a constructor exists.
class PrivateWithArgs : public game::BaseSingleton<PrivateWithArgs> {
    friend class game::BaseSingleton<PrivateWithArgs>;
    PrivateWithArgs() = default;
    explicit PrivateWithArgs(int) {}
};
static_assert(game::HasPublicConstructor<WithArgs>);
static_assert(game::HasPublicConstructor<WithText>);
static_assert(game::HasPublicConstructor<WithOverloads>);
static_assert(game::HasPublicConstructor<WithFour>);
static_assert(!game::HasPublicConstructor<PrivateWithArgs>);
static_assert(!game::HasPublicConstructor<CountingMgr>);
static_assert(!game::HasPublicConstructor<game::TimerMgr>);

TEST(BaseSingleton, CreatedOnceAndNeverInitialisedByAccess) {
    CountingMgr& first = CountingMgr::GetInstance();
    CountingMgr& second = CountingMgr::GetInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.inits, 0);
    // A process reset destroys it; the next access makes a fresh one.
    first.Init();
    // References taken earlier, such as first, dangle from here on. The old object had inits at 1,
    // so the 0 read next shows that a new one was made.
    engine::EngineContext::Reset();
    EXPECT_EQ(CountingMgr::GetInstance().inits, 0);
}

class GameManager : public game::Singleton<GameManager> {};

class SingletonTest : public testing::Test {
protected:
    // Replacing the scene removes a manager left by the previous test, which Instance() would
    // otherwise find.
    void SetUp() override { SceneManager::NewScene("Scenes/Fight"); }
};

TEST_F(SingletonTest, FindsTheOneInTheScene) {
    auto* placed = SceneObject::Create("Managers")->AddComponent<GameManager>();
    LogCapture log;
    EXPECT_EQ(GameManager::Instance(), placed);
    // Finding a placed component logs nothing; the info line appears only when one has to be
    // created.
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(SingletonTest, CreatesWhenAbsentAndAgainAfterSceneEnds) {
    LogCapture log;
    GameManager* made = GameManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name(), "(singleton) GameManager");
    EXPECT_EQ(log.Infos(), std::vector<std::string>{
                               "[Singleton] An instance of GameManager is needed in the scene, so "
                               "'(singleton) GameManager (SceneObject)' was created."});
    // The created instance belongs to the scene and is destroyed with it, so made must not be used
    // after this. The next access creates exactly one replacement.
    SceneManager::NewScene("Scenes/Next");
    GameManager* again = GameManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SceneManager::FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(SingletonTest, MoreThanOneIsReportedAndTheFirstKept) {
    auto* first = SceneObject::Create("A")->AddComponent<GameManager>();
    SceneObject::Create("B")->AddComponent<GameManager>();
    LogCapture log;
    // Several instances are an error, but the caller still gets a usable one: the first that was
    // added.
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "[Singleton] Something went really wrong  - there should never be "
                                "more than 1 singleton! Reopening the scene might fix it."});
}

TEST_F(SingletonTest, DestroyingADontSaveInstanceEndsCreation) {
    GameManager* made = GameManager::Instance();
    // This flag makes the difference to the earlier test. Destroying an instance that carries it
    // is taken as the application quitting, after which Instance() returns null with a warning
    // instead of creating another.
    made->sceneObject().hideFlags = engine::kDontSave;
    SceneManager::NewScene("Scenes/Quit");  // destroys it
    LogCapture log;
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"[Singleton] Instance 'GameManager' already destroyed on "
                                       "application quit. Won't create again - returning null."});
    // A process reset forgets that the application was quitting.
    engine::EngineContext::Reset();
    SceneManager::NewScene("Scenes/Fight");
    EXPECT_NE(GameManager::Instance(), nullptr);
}

// A scene manager whose Awake asks for the instance: it is woken while Instance() holds
// the creation lock, so the lock must be re-entrant.
class EagerManager : public game::Singleton<EagerManager> {
public:
    EagerManager* seenInAwake = nullptr;

protected:
    void Awake() override { seenInAwake = Instance(); }
};

TEST_F(SingletonTest, AnAwakeThatAsksForTheInstanceGetsIt) {
    // The engine serves the main thread only, so a watchdog ends the run if it hangs.
    std::promise<void> done;
    // The future is moved into the thread, while the promise stays here to report that Instance()
    // returned.
    std::thread watchdog([finished = done.get_future()] {
        if (finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
        std::fputs("Instance() from Awake hangs\n", stderr);
        // Ends the process without running destructors or joining threads, as the main thread
        // would be stuck and could not finish normally.
        std::_Exit(1);
    });
    EagerManager* m = EagerManager::Instance();
    // Must come before the join; otherwise the watchdog would wait out its five seconds and end
    // the run.
    done.set_value();
    watchdog.join();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->seenInAwake, m);
    // The nested call must not create a second manager while the first is still being set up.
    EXPECT_EQ(SceneManager::FindObjectsOfType<EagerManager>().size(), 1u);
}

}  // namespace
