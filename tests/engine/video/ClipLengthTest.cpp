#include "engine/video/ClipLength.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Opening() {
    std::ifstream in(std::filesystem::path(GREENHEX_SOURCE_DIR) / "content/Video/Opening.ogv",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ClipLength, ReadsTheSecondsOfTheTheoraStreamFromItsPages) {
    const std::string clip = Opening();
    ASSERT_FALSE(clip.empty());
    EXPECT_NEAR(engine::VideoClipSecondsOfBytes(clip), 2.0, 1.0 / 15);  // 2 s at 15 fps
    // Cut short, it is as long as its last whole page says; no video at all is 0.
    const double cut = engine::VideoClipSecondsOfBytes(clip.substr(0, clip.size() / 2));
    EXPECT_GE(cut, 0.0);
    EXPECT_LT(cut, 2.0);
    EXPECT_EQ(engine::VideoClipSecondsOfBytes("not a clip"), 0.0);
    EXPECT_EQ(engine::VideoClipSecondsOfBytes(""), 0.0);
}

}  // namespace
