#include <gtest/gtest.h>

#include "engine/core/EngineContext.h"

namespace {

// Every test starts from a fresh process: no managers, no scenes, no bus listeners.
class ResetBetweenTests : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { engine::EngineContext::Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
    return RUN_ALL_TESTS();
}
