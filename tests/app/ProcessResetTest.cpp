// The whole process reset between sessions of the default package: each session finds the
// process as the first one did, and each reset leaves nothing of the session behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "engine/anim/Tween.h"
#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequests.h"
#include "engine/physics/Physics.h"
#include "engine/render/Font.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerEvents.h"
#include "support/DefaultLevelScripts.h"
#include "support/LoopbackPort.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::EngineContext;
using engine::ResetStage;
using namespace testing_support::default_level;

// A local port that takes connections and never answers: a request to it stays in flight.
class SilentServer {
public:
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port.port()) + "/"; }

private:
    testing_support::LoopbackPort m_port{true};
};

// What a session leaves in the services, made before it starts: a reset must forget it all.
struct ServiceLeftovers {
    std::shared_ptr<engine::WebRequest> request;
    std::shared_ptr<engine::Font> font;
    std::shared_ptr<engine::Texture> pooled;

    explicit ServiceLeftovers(const SilentServer& server) {
        request = engine::WebRequest::Get(server.Url());
        font = engine::Font::Default();
        pooled = engine::RenderTextures::GetTemporary(3, 5);  // a size nothing else asks for
        engine::RenderTextures::ReleaseTemporary(pooled);
        engine::Audio::SetMusicVolume(0.25f);
    }

    void ExpectGone() const {
        EXPECT_EQ(engine::Package::Current(), nullptr);
        EXPECT_EQ(engine::PackageSettings::startScene(), "Scenes/HexGame");  // the default
        EXPECT_EQ(engine::Layers::NameToLayer("Building"), -1);
        EXPECT_EQ(engine::Audio::music(), "");
        EXPECT_EQ(engine::Audio::musicVolume(), 1.0f);
        EXPECT_EQ(engine::WebRequests::InFlight(), 0u);
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Error(), "aborted");
        if (font) {
            EXPECT_NE(engine::Font::Default(), font);
        }
        EXPECT_NE(engine::RenderTextures::GetTemporary(3, 5), pooled);
    }
};

TEST(ProcessReset, ThreeSessionsOfTheDefaultPackageDumpTheSame) {
    testing_support::TempDir dir;
    const fs::path file = dir / "script.txt";
    // The story, the whole first level, the battle, and every section at the end; then a
    // finger goes down and stays.
    std::ofstream(file) << kStory << kToTheOffer << kFromTheOffer << kThanks << kClosingAndFight
                        << "dump\npress 640 360\n";
    const app::Args args = {"run", "--script", file.string(), "--package",
                            (fs::path(GREENHEX_SOURCE_DIR) / "content").string()};

    std::string first;
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE("session " + std::to_string(session + 1));
        // What no scene owns, and so only the reset ends: a frame hook, a quit listener and
        // a timed call far ahead, each holding `held`.
        const auto held = std::make_shared<int>(0);
        engine::FrameLoop::AddHook(engine::FrameLoop::Stage::Render, [held] {});
        engine::Application::OnQuitting([held] {});
        engine::RoutineScheduler::Invoke({}, 1e6f, [held] {});
        const SilentServer server;
        const ServiceLeftovers leftovers(server);
        std::ostringstream out, err;
        ASSERT_EQ(app::Main(args, out, err), 0) << err.str();
        if (session == 0)
            first = out.str();
        else
            EXPECT_EQ(out.str(), first);

        // The session's end reset the process: no manager (timers, bus listeners, the
        // statistics listeners with them), no object, routine, tween, collider or renderer.
        EXPECT_EQ(EngineContext::PartCount(ResetStage::Game), 0u);
        EXPECT_EQ(engine::Object::LiveCount(), 0u);
        EXPECT_EQ(engine::RoutineScheduler::Count(), 0u);
        EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
        EXPECT_EQ(engine::Physics::ColliderCount(), 0);
        EXPECT_EQ(engine::RenderIndex::size(), 0u);
        // The engine's own parts are as at start: no scene, the clock before its first
        // frame, nothing held, no gesture, no quit, the random source seeded with 1 again.
        EXPECT_TRUE(engine::SceneManager::LoadedScenes().empty());
        EXPECT_EQ(engine::Time::frameCount(), 0);
        EXPECT_EQ(engine::Time::time(), 0.0);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(engine::Input::pointerCount(), 0);
        EXPECT_FALSE(engine::Input::GetMouseButton(0));
        EXPECT_FALSE(engine::PointerEvents::pressed());
        EXPECT_FALSE(engine::Application::quitRequested());
        EXPECT_EQ(held.use_count(), 1);
        const uint64_t drawn = engine::Random::NextU64();
        engine::Random::Seed(1);
        EXPECT_EQ(engine::Random::NextU64(), drawn);
        // Nor a package, its settings, a sound, a request, a font or a render texture.
        leftovers.ExpectGone();
    }
    EXPECT_NE(first.find("\"dump\":{"), std::string::npos);
}

}  // namespace
