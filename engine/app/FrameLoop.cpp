#include "engine/app/FrameLoop.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/app/Application.h"
#include "engine/app/StopSignals.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequests.h"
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

struct Hooks {
    std::vector<Hook> list;
    int nextToken = 1;  // kept by a reset: a token from before it never names a new hook

    void Reset() {
        auto dying = std::move(list);  // a hook's captures may reach back here
        list.clear();
    }
};

Hooks& H() {
    return EngineContext::Part<Hooks>(ResetStage::Frame, PartLife::ClearedAtReset);
}

void RunHooks(FrameLoop::Stage stage) {
    // A hook added during the pass waits for the next pass of its stage, and one removed during it
    // still runs this time.
    const auto hooks = H().list;  // a hook may add or remove hooks
    for (const Hook& h : hooks) {
        if (h.stage != stage) continue;
        try {
            h.run();
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Exception, std::string("frame hook threw: ") + e.what());
        } catch (...) {
            Log::Write(LogLevel::Exception, "frame hook threw");
        }
    }
}

// Marks the frame as running, so loads that would free their caller wait for the next one.
class InFrame {
public:
    InFrame() { EngineContext::SetInFrame(true); }
    ~InFrame() { EngineContext::SetInFrame(false); }
    InFrame(const InFrame&) = delete;
    InFrame& operator=(const InFrame&) = delete;
};

}  // namespace

bool FrameLoop::RunFrame(float seconds) {
    // SIGTERM or SIGINT: the game quits as if asked to, before this frame.
    if (StopSignals::Requested() != 0) Application::Quit();
    if (Application::quitRequested()) {
        SceneManager::UnloadAll();
        return false;
    }
    SceneManager::ApplyPendingLoad();
    {
        InFrame frame;
        Time::BeginFrame(seconds);
        Input::BeginFrame();
        WebRequests::StepAll();
        // What joined since the last Start pass starts before the frame's pointer events
        // reach it: an element made last frame answers a tap or click in this one.
        ObjectLifecycle::RunStart();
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
    if (Application::quitRequested()) SceneManager::UnloadAll();
    return true;
}

int FrameLoop::AddHook(Stage stage, std::function<void()> hook) {
    Hooks& h = H();
    // The token is stored first and advanced in the return, so both uses see the same number.
    h.list.push_back({h.nextToken, stage, std::move(hook)});
    return h.nextToken++;
}

void FrameLoop::RemoveHook(int token) {
    std::erase_if(H().list, [token](const Hook& h) { return h.token == token; });
}

void FrameLoop::Reset() {
    EngineContext::Reset();
}

}  // namespace engine
