#include "game/frame/Singleton.h"

#include <gtest/gtest.h>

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
    friend class game::BaseSingleton<CountingMgr>;
    CountingMgr() = default;
};

static_assert(!std::is_default_constructible_v<CountingMgr>);
static_assert(!std::is_default_constructible_v<game::TimerMgr>);

TEST(BaseSingleton, CreatedOnceAndNeverInitialisedByAccess) {
    CountingMgr& first = CountingMgr::GetInstance();
    CountingMgr& second = CountingMgr::GetInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.inits, 0);
}

class GameManager : public game::Singleton<GameManager> {};

class SingletonTest : public testing::Test {
protected:
    void SetUp() override { SceneManager::NewScene("Scenes/Fight"); }
};

TEST_F(SingletonTest, FindsTheOneInTheScene) {
    auto* placed = SceneObject::Create("Managers")->AddComponent<GameManager>();
    LogCapture log;
    EXPECT_EQ(GameManager::Instance(), placed);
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
    SceneManager::NewScene("Scenes/Next");
    GameManager* again = GameManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SceneManager::FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(SingletonTest, MoreThanOneIsReportedAndTheFirstKept) {
    auto* first = SceneObject::Create("A")->AddComponent<GameManager>();
    SceneObject::Create("B")->AddComponent<GameManager>();
    LogCapture log;
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "[Singleton] Something went really wrong  - there should never be "
                                "more than 1 singleton! Reopening the scene might fix it."});
}

TEST_F(SingletonTest, DestroyingADontSaveInstanceEndsCreation) {
    GameManager* made = GameManager::Instance();
    made->sceneObject().hideFlags = engine::kDontSave;
    SceneManager::NewScene("Scenes/Quit");  // destroys it
    LogCapture log;
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"[Singleton] Instance 'GameManager' already destroyed on "
                                       "application quit. Won't create again - returning null."});
}

}  // namespace
