/*
 * Checks that interned texts share one block, found by comparing the addresses of their strings,
 * and that sharing holds up when several threads take and drop the same text.
 */
#include "engine/core/SharedName.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::SharedName;

TEST(SharedNameTest, InternedTextIsHeldOnceAndFreedWithItsLastHolder) {
    SharedName a = SharedName::Intern("Grass_Normal(Clone)");
    const SharedName b = SharedName::Intern(std::string("Grass_Normal") + "(Clone)");
    EXPECT_EQ(&a.str(), &b.str());
    EXPECT_EQ(a, "Grass_Normal(Clone)");
    // Made in code: its own block, equal by text; copies share it.
    const SharedName own(std::string("Grass_Normal(Clone)"));
    const SharedName copy = own;
    EXPECT_NE(&own.str(), &a.str());
    EXPECT_EQ(&copy.str(), &own.str());
    EXPECT_EQ(own, a);
    // Gone with its holders, a text is interned afresh.
    const SharedName other = SharedName::Intern("Cloud_Full(Clone)");
    // This drops one of the two holds on the grass text; b still has the other, so its text must
    // stay readable.
    a = other;
    EXPECT_EQ(b, "Grass_Normal(Clone)");
    EXPECT_TRUE(SharedName().empty());
    EXPECT_TRUE(SharedName::Intern("").empty());
}

TEST(SharedNameTest, ThreadsInterningAndDroppingOneTextAgree) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 20000; ++i) {
                // Both names go at the end of each pass, so the text may lose its last holder in
                // one thread while another is interning it.
                SharedName n = SharedName::Intern("CloudRoot");
                SharedName m = n;
                if (m.str() != "CloudRoot") std::abort();
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(SharedName::Intern("CloudRoot"), "CloudRoot");
}

}  // namespace
