// Batching of screen-space quads: fewer calls, the same picture.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

// The quads go in as a, b, a: the second a may join the first only when b covers none of it.
TEST(DrawList2D, AQuadJoinsAnEarlierBatchOnlyWhenNothingSinceCoversIt) {
    struct Case {
        const char* name;
        Rect secondA;
        bool clipSecondA;
        int batches;
    };
    const Rect a{0, 0, 10, 10}, b{20, 0, 10, 10};
    const Case cases[] = {
        {"apart", {40, 0, 10, 10}, false, 2},
        {"over b", {25, 5, 10, 10}, false, 3},
        {"touching b", {30, 0, 10, 10}, false, 3},  // filtered edges may share pixels
        {"under a clip", {40, 0, 10, 10}, true, 3},
    };
    const auto ta = Texture::Solid(2, 2), tb = Texture::Solid(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList2D list;
        list.AddQuad(a, {0, 0, 1, 1}, Color::White(), ta);
        list.AddQuad(b, {0, 0, 1, 1}, Color::White(), tb);
        if (c.clipSecondA) list.PushClip({0, 0, 100, 100});
        list.AddQuad(c.secondA, {0, 0, 1, 1}, {1, 0, 0, 1}, ta);
        list.PopClip();
        ASSERT_EQ(list.batchCount(), c.batches);
        // Whichever batch it went to, the second a is drawn after the first.
        const DrawList2D::Batch& last = list.batch(c.batches == 2 ? 0 : 2);
        ASSERT_GE(last.mesh.vertices.size(), 4u);
        EXPECT_EQ(last.mesh.vertices.back().color, (Color{1, 0, 0, 1}));
        EXPECT_EQ(last.mesh.vertices.back().position.x, c.secondA.x);
    }
}

// A quad moved into an earlier batch is still drawn before what is added over it later.
TEST(DrawList2D, ALaterQuadOverAJoinedOneIsStillDrawnAfterIt) {
    const auto ta = Texture::Solid(2, 2), tb = Texture::Solid(2, 2);
    DrawList2D list;
    list.AddQuad({0, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), ta);
    list.AddQuad({20, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), tb);
    list.AddQuad({40, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), ta);  // joins the first
    list.AddQuad({45, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), tb);  // over it: after it
    list.AddQuad({50, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), ta);  // over that: after too
    ASSERT_EQ(list.batchCount(), 3);
    EXPECT_EQ(list.batch(0).texture, ta);
    EXPECT_EQ(list.batch(0).mesh.vertices.size(), 8u);
    EXPECT_EQ(list.batch(1).texture, tb);
    EXPECT_EQ(list.batch(1).mesh.vertices.size(), 8u);
    EXPECT_EQ(list.batch(2).texture, ta);
    EXPECT_EQ(list.batch(2).mesh.vertices[0].position.x, 50);
}

}  // namespace
