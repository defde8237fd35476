// The default package's story scene is its hex-game scene plus the story: a change to the hex
// scene that the story scene misses would make the map behave differently after the story.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

json Read(const char* path) {
    std::ifstream in(fs::path(GREENHEX_SOURCE_DIR) / "content" / path);
    return json::parse(in);
}

TEST(StoryScene, IsTheHexSceneWithTheStoryAdded) {
    json story = Read("Scenes/Story.json");
    const json hex = Read("Scenes/HexGame.json");
    json& objects = story["objects"];
    bool starterWaits = false;
    for (auto it = objects.begin(); it != objects.end();) {
        json& o = *it;
        if (o["name"] == "StoryManager") {
            it = objects.erase(it);
            continue;
        }
        if (o["name"] == "GameStarter")
            for (json& c : o["components"])
                if (c["kind"] == "HexGameStarter" && c.value("enabled", true) == false) {
                    c.erase("enabled");
                    starterWaits = true;
                }
        if (o["name"] == "UIRoot") {
            json& children = o["children"];
            for (auto c = children.begin(); c != children.end();)
                c = ((*c)["name"] == "StoryRoot" || (*c)["name"] == "VideoBg") ? children.erase(c)
                                                                               : c + 1;
        }
        ++it;
    }
    EXPECT_TRUE(starterWaits) << "the story starts the hex game";
    EXPECT_EQ(story, hex) << "run tools/make-story-content.py after changing Scenes/HexGame.json";
}

}  // namespace
