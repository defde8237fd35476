#include "engine/core/EngineContext.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

struct PartSlot {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
    ResetStage stage = ResetStage::Services;
};

struct ResetStep {
    ResetStage stage;
    std::function<void()> run;
};

struct Context {
    std::vector<PartSlot> parts;
    std::vector<ResetStep> resets;
    bool inFrame = false;

    // Parts go in stage order, and within a stage newest first. A part's destructor may
    // still reach a later stage's part (a freed object clears its slot), never an earlier one.
    ~Context() {
        for (int stage = 0; stage <= static_cast<int>(ResetStage::Objects); ++stage) {
            for (size_t i = parts.size(); i-- > 0;) {
                PartSlot& p = parts[i];
                if (!p.object || static_cast<int>(p.stage) != stage) continue;
                void* object = p.object;
                p.destroy(object);
                p.object = nullptr;
            }
        }
    }
};

// Made on first use and freed by an exit handler registered then, so it outlives every
// static made after it. Whatever touches the engine after that gets a fresh context.
Context* g_context = nullptr;

Context& C() {
    if (!g_context) {
        g_context = new Context();
        static const bool registered = std::atexit([] {
                                           Context* dying = g_context;
                                           delete dying;
                                           if (g_context == dying) g_context = nullptr;
                                       }) == 0;
        (void)registered;
    }
    return *g_context;
}

size_t g_nextPartId = 0;

}  // namespace

size_t EngineContext::NextPartId() {
    return g_nextPartId++;
}

void* EngineContext::Find(size_t id) {
    const auto& parts = C().parts;
    return id < parts.size() ? parts[id].object : nullptr;
}

void EngineContext::Store(size_t id, ResetStage stage, void* object, void (*destroy)(void*)) {
    auto& parts = C().parts;
    if (parts.size() <= id) parts.resize(id + 1);
    parts[id] = {object, destroy, stage};
}

bool EngineContext::OnReset(ResetStage stage, std::function<void()> reset) {
    C().resets.push_back({stage, std::move(reset)});
    return true;
}

void EngineContext::Reset() {
    auto steps = C().resets;  // a reset may register more; they run from the next Reset
    std::stable_sort(steps.begin(), steps.end(), [](const ResetStep& a, const ResetStep& b) {
        return static_cast<int>(a.stage) < static_cast<int>(b.stage);
    });
    for (const ResetStep& step : steps)
        step.run();
    C().inFrame = false;
}

bool EngineContext::InFrame() {
    return C().inFrame;
}

void EngineContext::SetInFrame(bool inFrame) {
    C().inFrame = inFrame;
}

}  // namespace engine
