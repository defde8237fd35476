#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/Mesh.h"

namespace {

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

TEST(MeshEditTest, InPlaceEditsAreKeptAsRangesUntilTheRendererTakesThem) {
    engine::Mesh m;
    m.vertices.resize(1000);
    m.MarkChanged();
    const uint64_t revision = m.revision;
    m.MarkVerticesChanged(8, 4);
    m.MarkVerticesChanged(12, 4);  // touches the last one: joined
    m.MarkVerticesChanged(40, 4);
    m.MarkVerticesChanged(0, 0);  // nothing
    EXPECT_EQ(m.changedVertices(), (Ranges{{8, 16}, {40, 44}}));
    EXPECT_EQ(m.revision, revision);  // no full upload
    EXPECT_EQ(m.TakeChangedVertices(), (Ranges{{8, 16}, {40, 44}}));
    EXPECT_TRUE(m.changedVertices().empty());
    // Very many scattered edits become one span; a full change drops what is pending.
    for (uint32_t i = 0; i < 100; ++i)
        m.MarkVerticesChanged(8 * i, 4);
    EXPECT_LE(m.changedVertices().size(), 64u);
    EXPECT_EQ(m.changedVertices().front().first, 0u);
    EXPECT_EQ(m.changedVertices().back().second, 796u);
    m.MarkChanged();
    EXPECT_TRUE(m.changedVertices().empty());
}

}  // namespace
