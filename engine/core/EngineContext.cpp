#include "engine/core/EngineContext.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace engine {
namespace {

struct PartSlot {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
    void (*clear)(void*) = nullptr;  // set for a part cleared at a reset
    void (*forget)() = nullptr;      // clears the type's cached pointer
    ResetStage stage = ResetStage::Services;
    PartLife life = PartLife::Process;
    uint64_t made = 0;  // when it was made: the newest goes first

    // What a reset does to it; a part to be cleared that cannot be is made afresh.
    bool Cleared() const { return clear != nullptr; }
    bool Destroyed() const { return !clear && life != PartLife::Process; }
};

struct ResetStep {
    ResetStage stage;
    std::function<void()> run;
};

constexpr int kStages = static_cast<int>(ResetStage::Objects) + 1;

struct Context {
    std::vector<PartSlot> parts;
    std::vector<ResetStep> resets;
    uint64_t nextMade = 1;
    bool inFrame = false;
    // The thread that made the context: static initialisers run on the main thread, and
    // their reset registrations make it.
    std::thread::id mainThread = std::this_thread::get_id();

    // The parts of one stage that pass `which`, newest made first.
    template <class Which>
    std::vector<std::pair<uint64_t, size_t>> PartsOf(int stage, Which which) const {
        std::vector<std::pair<uint64_t, size_t>> found;
        for (size_t i = 0; i < parts.size(); ++i) {
            const PartSlot& p = parts[i];
            if (p.object && static_cast<int>(p.stage) == stage && which(p))
                found.emplace_back(p.made, i);
        }
        std::sort(found.rbegin(), found.rend());
        return found;
    }

    // Destroys the part if it is still the one made then; one made again while others
    // go (a destructor asking for it) is fresh and stays.
    void DestroyIfSame(size_t id, uint64_t made) {
        PartSlot& p = parts[id];
        if (!p.object || p.made != made) return;
        void* object = p.object;
        p.destroy(object);
        if (parts[id].made != made) return;
        parts[id].object = nullptr;
        parts[id].forget();
    }

    // Parts go in stage order, and within a stage newest first. A part's destructor may
    // still reach a later stage's part (a freed object clears its slot), never an earlier one.
    ~Context() {
        for (int stage = 0; stage < kStages; ++stage)
            for (const auto& [made, id] : PartsOf(stage, [](const PartSlot&) { return true; }))
                DestroyIfSame(id, made);
        // One made again meanwhile is left to the process; the next context knows it not.
        for (const PartSlot& p : parts)
            if (p.object) p.forget();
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

// The context is not locked: a part made, dropped or reset on another thread races with
// every lookup of the main thread. Debug builds stop at the first such call.
void ExpectMainThread([[maybe_unused]] const char* what) {
#ifndef NDEBUG
    if (std::this_thread::get_id() == C().mainThread) return;
    std::fprintf(stderr,
                 "EngineContext: %s off the main thread; the context serves the main thread "
                 "only (hand work back to it, or keep per-thread state out of the context)\n",
                 what);
    std::abort();
#endif
}

}  // namespace

size_t EngineContext::NextPartId() {
    return g_nextPartId++;
}

void* EngineContext::Find(size_t id) {
    const auto& parts = C().parts;
    return id < parts.size() ? parts[id].object : nullptr;
}

void EngineContext::Store(size_t id, const NewPart& part) {
    ExpectMainThread("a part made");
    Context& c = C();
    if (c.parts.size() <= id) c.parts.resize(id + 1);
    c.parts[id] = {part.object, part.destroy, part.clear,  part.forget,
                   part.stage,  part.life,    c.nextMade++};
}

void EngineContext::Destroy(size_t id) {
    ExpectMainThread("a part dropped");
    Context& c = C();
    if (id < c.parts.size()) c.DestroyIfSame(id, c.parts[id].made);
}

bool EngineContext::OnReset(ResetStage stage, std::function<void()> reset) {
    ExpectMainThread("a reset registered");
    C().resets.push_back({stage, std::move(reset)});
    return true;
}

void EngineContext::Reset() {
    ExpectMainThread("a reset");
    const auto steps = C().resets;  // a reset may register more; they run from the next Reset
    for (int stage = 0; stage < kStages; ++stage) {
        for (const ResetStep& step : steps)
            if (static_cast<int>(step.stage) == stage) step.run();
        // A part made while these run is fresh already and is left as it is.
        const auto cleared = C().PartsOf(stage, [](const PartSlot& p) { return p.Cleared(); });
        for (auto it = cleared.rbegin(); it != cleared.rend(); ++it) {
            const PartSlot p = C().parts[it->second];  // a clear may make parts: copied
            if (p.object && p.made == it->first) p.clear(p.object);
        }
        for (const auto& [made, id] :
             C().PartsOf(stage, [](const PartSlot& p) { return p.Destroyed(); }))
            C().DestroyIfSame(id, made);
    }
    C().inFrame = false;
}

size_t EngineContext::PartCount(ResetStage stage) {
    return C().PartsOf(static_cast<int>(stage), [](const PartSlot&) { return true; }).size();
}

bool EngineContext::InFrame() {
    return C().inFrame;
}

void EngineContext::SetInFrame(bool inFrame) {
    C().inFrame = inFrame;
}

}  // namespace engine
