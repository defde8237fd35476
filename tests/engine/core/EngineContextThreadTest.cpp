// The context serves the main thread only: debug builds stop a part made, dropped or reset
// on another thread, with a line saying so.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/EngineContext.h"

namespace {

#ifndef NDEBUG
using engine::EngineContext;
using engine::PartLife;
using engine::ResetStage;

struct Scratch {
    int value = 0;
};

TEST(EngineContextDeathTest, APartMadeOrResetOffTheMainThreadStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] {
                     EngineContext::Part<Scratch>(ResetStage::Services, PartLife::UntilReset);
                 }).join(),
                 "EngineContext: a part made off the main thread");
    EXPECT_DEATH(std::thread([] { EngineContext::Reset(); }).join(),
                 "EngineContext: a reset off the main thread");
}
#endif

}  // namespace
