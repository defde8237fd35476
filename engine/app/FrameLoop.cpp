#include "engine/app/FrameLoop.h"

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/app/Application.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/assets/Templates.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequests.h"
#include "engine/physics/Physics.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
namespace {

struct Hook {
    int token;
    FrameLoop::Stage stage;
    std::function<void()> run;
};
std::vector<Hook> g_hooks;
int g_nextToken = 1;

void RunHooks(FrameLoop::Stage stage) {
    const auto hooks = g_hooks;  // a hook may add or remove hooks
    for (const Hook& h : hooks)
        if (h.stage == stage) h.run();
}

}  // namespace

void FrameLoop::RunFrame(float seconds) {
    SceneManager::ApplyPendingLoad();
    Time::BeginFrame(seconds);
    Input::BeginFrame();
    WebRequests::StepAll();
    PointerEvents::ProcessQueued();
    RunHooks(Stage::PreUpdate);
    ObjectLifecycle::RunStart();
    ObjectLifecycle::RunUpdate();
    Tweens::StepAll(Time::deltaTime());
    RoutineScheduler::StepFrame();
    ObjectLifecycle::RunLateUpdate();
    RoutineScheduler::StepEndOfFrame();
    ObjectLifecycle::ProcessDestroys();
    RunHooks(Stage::Render);
    Input::EndFrame();
}

int FrameLoop::AddHook(Stage stage, std::function<void()> hook) {
    g_hooks.push_back({g_nextToken, stage, std::move(hook)});
    return g_nextToken++;
}

void FrameLoop::RemoveHook(int token) {
    std::erase_if(g_hooks, [token](const Hook& h) { return h.token == token; });
}

void FrameLoop::Reset() {
    SceneManager::Reset();
    Tweens::Reset();
    PointerEvents::Reset();
    Physics::Reset();
    WebRequests::AbortAll();
    g_hooks.clear();
    Input::Reset();
    Time::Reset();
    Application::Reset();
    Templates::Clear();
    Materials::Clear();
    Sprites::Clear();
    Meshes::Clear();
    Font::Clear();
    Audio::Close();
    Textures::Clear();
    RenderTextures::Clear();
    PackageSettings::Reset();
    ComponentRegistry::Clear();
    Package::SetCurrent(nullptr);
}

}  // namespace engine
