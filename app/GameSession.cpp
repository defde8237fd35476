#include "app/GameSession.h"

#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/JsonLines.h"
#include "engine/app/EngineComponents.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Window.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/assets/Templates.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/graph/GraphLoader.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDraw.h"
#include "game/frame/GameComponents.h"
#include "game/hexmap/HexMapStat.h"
#include "game/services/LogAutomation.h"
#include "game/services/LogManager.h"
#include "game/services/ServiceSettings.h"
#include "game/services/Stat.h"

namespace app {
namespace fs = std::filesystem;

namespace {

std::string MakeTempDir() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "greenhex-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X's in place, so the pattern
    // itself is the result. An empty string means failure.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

void InstallGraphLines() {
    engine::GraphLoader::SetLineIndexMaker([](std::string_view text) {
        auto lines = std::make_shared<JsonLines>(text);
        return [lines](const engine::GraphLoader::Where& where) { return lines->LineOf(where); };
    });
}

GameSession::GameSession() = default;

GameSession::~GameSession() {
    End();
}

bool GameSession::Begin(const RunOptions& options, std::ostream& err) {
    m_begun = true;
    const std::string package =
        options.package.empty() ? GREENHEX_DEFAULT_PACKAGE : options.package;
    std::error_code ec;
    if (!fs::is_directory(package, ec)) {
        err << "greenhex: package not found: " << package << "\n";
        return false;
    }
    if (options.dataDir.empty()) {
        m_tempDataDir = MakeTempDir();
    } else {
        fs::create_directories(options.dataDir, ec);
    }
    engine::Paths::SetPackagePath(package);
    engine::Paths::SetPersistentDataPath(options.dataDir.empty() ? m_tempDataDir : options.dataDir);
    // Saves cut short by a kill leave their temporary files behind.
    engine::Files::RemoveStaleTemporaries(engine::Paths::PersistentDataPath());
    engine::Prefs::Reset();

    auto opened = engine::Package::Open(package);
    if (!opened) {
        err << "greenhex: cannot open package " << package << "\n";
        return false;
    }
    // Bad settings are logged; the shipped values stand in.
    engine::PackageSettings::Load(*opened);
    game::ServiceSettings::Load(engine::PackageSettings::Root(), opened->Root());
    if (!TovoGame::LogAutomation::ApplyOverrides(options.logEndpoint, options.logCa)) {
        err << "greenhex: --log-endpoint must be an https:// URL\n";
        return false;
    }
    engine::Package::SetCurrent(std::move(opened));

    // Taken before anything draws from it, so runs with one seed repeat exactly.
    engine::Random::Seed(options.seed);
    engine::Input::SetScreenSize(
        options.screen.value_or(engine::PackageSettings::referenceResolution()));
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    game::HexMapStat::BindStat();
    engine::InstallSceneFiles();
    InstallGraphLines();

    if (!BeginRendering(options, err)) return false;

    const std::string scene =
        options.scene.empty() ? engine::PackageSettings::startScene() : options.scene;
    if (!engine::SceneManager::LoadSceneNow(scene)) {
        err << "greenhex: scene not found: " << scene << "\n";
        return false;
    }
    return true;
}

// With --render every frame is rendered offscreen through GL. Without it the null backend
// stands in for code that asks for a renderer, and frames render nothing: no one sees them.
bool GameSession::BeginRendering(const RunOptions& options, std::ostream& err) {
    if (options.window) return true;
    const engine::Int2 screen = engine::Input::screenSize();
    if (options.render) {
        engine::Window::Options w;
        w.size = screen;
        w.visible = false;
        w.offscreen = true;
        std::string error;
        m_window = engine::Window::Open(w, error);
        auto backend = m_window ? m_window->CreateBackend(error) : nullptr;
        if (!backend) {
            err << "greenhex: --render: " << error << "\n";
            m_window.reset();
            return false;
        }
        engine::Renderer::SetBackend(std::move(backend));
    } else {
        engine::Renderer::SetBackend(std::make_unique<engine::NullRenderBackend>());
    }
    engine::InstallCanvasDrawing();
    if (!options.render) return true;
    m_renderHook = engine::FrameLoop::AddHook(engine::FrameLoop::Stage::Render, [this] {
        // The window's size is the screen; --screen fixes it for the run.
        engine::Renderer::RenderFrame(engine::Input::screenSize());
        if (m_window) m_window->Present();
    });
    return true;
}

void GameSession::End() {
    if (!m_begun) return;
    m_begun = false;
    // Records not yet accepted wait in the log folder for the next start.
    TovoGame::LogManager::SaveUnsent();
    engine::FrameLoop::RemoveHook(m_renderHook);
    engine::Renderer::Reset();
    m_window.reset();
    engine::EngineContext::Reset();
    // Where this run's data lives is its configuration, like its command line: the next
    // session sets it again.
    engine::Paths::Reset();
    if (!m_tempDataDir.empty()) {
        std::error_code ec;
        fs::remove_all(m_tempDataDir, ec);
        m_tempDataDir.clear();
    }
}

}  // namespace app
