#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/FrameLoop.h"
#include "engine/assets/Package.h"
#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/TheoraDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

const std::filesystem::path kContent = std::filesystem::path(GREENHEX_SOURCE_DIR) / "content";

// The opening clip (tools/make-opening-clip.sh): 2 s of 320 x 180 at 15 frames a second,
// a dawn sky over green fields.
TEST(TheoraDecoder, DecodesTheOpeningClip) {
    TheoraDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open((kContent / "Video/Opening.ogv").string(), error)) << error;
    EXPECT_EQ(decoder.width(), 320);
    EXPECT_EQ(decoder.height(), 180);
    EXPECT_DOUBLE_EQ(decoder.framesPerSecond(), 15);
    Texture frame;
    int frames = 0;
    while (decoder.NextFrame(frame))
        ++frames;
    EXPECT_EQ(frames, 30);
    ASSERT_EQ(frame.pixels.size(), 320u * 180 * 4);
    // Rows run bottom to top: the bottom row is field green, the top row sky blue.
    const uint8_t* bottom = &frame.pixels[160 * 4];
    const uint8_t* top = &frame.pixels[(179 * 320 + 20) * 4];
    EXPECT_GT(bottom[1], bottom[0]);
    EXPECT_GT(bottom[1], bottom[2]);
    EXPECT_GT(top[2], top[0]);
    decoder.Rewind();
    EXPECT_TRUE(decoder.NextFrame(frame));

    EXPECT_FALSE(decoder.Open((kContent / "settings.json").string(), error));
    EXPECT_EQ(error, "no Theora video in it");
}

TEST(VideoPlayer, PlaysToATextureAndReportsTheEnd) {
    Package::SetCurrent(Package::Open(kContent));
    SceneManager::NewScene("Untitled");
    auto* player = SceneObject::Create("VideoBg")->AddComponent<VideoPlayer>();
    player->clip = "Video/Opening";
    player->targetTexture = std::make_shared<Texture>();
    int ends = 0;
    player->loopPointReached = [&](VideoPlayer&) { ++ends; };
    ASSERT_TRUE(player->Play());
    // The clip's sound file beside it plays with it.
    EXPECT_EQ(Audio::TakePlayedEffects(), std::vector<std::string>{"Video/Opening_audio"});
    for (int i = 0; i < 50; ++i)  // 0.83 s of game time: the pictures of 0 s to 0.8 s
        FrameLoop::RunFrame(1.0f / 60);
    EXPECT_EQ(player->frame(), 13);
    EXPECT_EQ(player->targetTexture->width, 320);
    for (int i = 0; i < 90 && player->isPlaying(); ++i)
        FrameLoop::RunFrame(1.0f / 60);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(ends, 1);

    player->loop = true;
    player->Stop();
    ASSERT_TRUE(player->Play());
    for (int i = 0; i < 150; ++i)
        FrameLoop::RunFrame(1.0f / 60);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(ends, 2);

    testing_support::LogCapture log;
    player->Stop();
    player->clip = "Video/Missing";
    EXPECT_FALSE(player->Play());
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
