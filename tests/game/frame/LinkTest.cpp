/*
 * Checks that a Link passes calls to the installed object, logs an error while there is none, and
 * forgets the object when the engine context is reset. A second test confirms that
 * GameLinks::Install fills five of the game's links.
 */
#include "game/frame/Link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "game/frame/GameLinks.h"
#include "game/frame/HexGameSteps.h"
#include "support/LogCapture.h"

namespace {

using game::Link;
using testing_support::LogCapture;

struct Asks {
    // Used in the error line for an empty link.
    static constexpr const char* kLinkName = "Asks";
    virtual ~Asks() = default;
    virtual void Ring(int) {}
};

struct Answers : Asks {
    std::vector<int> rung;
    void Ring(int n) override { rung.push_back(n); }
};

TEST(Link, ReachesWhatIsInstalledUntilAReset) {
    LogCapture log;
    Link<Asks>::Get().Ring(1);  // nothing installed yet: ignored, and said so
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"game: no Asks installed; call ignored"});

    Answers answers;
    Link<Asks>::Install(answers);
    Link<Asks>::Get().Ring(2);
    EXPECT_EQ(answers.rung, std::vector<int>{2});

    engine::EngineContext::Reset();  // forgotten, with the rest of the session
    Link<Asks>::Get().Ring(3);
    EXPECT_EQ(answers.rung, std::vector<int>{2});
    // One error came from the call before Install and one from the call after the reset.
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(Link, TheRootInstallsEveryLinkTheGameDeclares) {
    game::GameLinks::Install();
    LogCapture log;
    // Get alone is enough: Asks::Ring has an empty body, so the error in the test above comes from
    // Get itself.
    Link<game::GridEventRunner>::Get();
    Link<game::GroundStatusListener>::Get();
    Link<game::GoalCounter>::Get();
    Link<game::WidgetPlacer>::Get();
    Link<game::HexGameSteps>::Get();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
