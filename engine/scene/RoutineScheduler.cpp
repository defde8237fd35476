#include "engine/scene/RoutineScheduler.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Entry {
    RoutineId id = 0;
    Handle owner;
    Routine::Handle root;                 // null for a timed call
    std::unique_ptr<RoutineState> state;  // stable address: promises point at it
    std::function<void()> call;
    bool stopped = false;
    bool running = false;  // being resumed: its frame may not be destroyed now
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
RoutineId g_nextId = 1;
bool g_inEndOfFrame = false;

Entry* FindEntry(RoutineId id) {
    for (auto& e : Entries())
        if (e.id == id) return &e;
    return nullptr;
}

void Finish(Entry& e) {
    e.stopped = true;
    if (e.running) return;  // destroyed when its resume returns
    if (e.root) e.root.destroy();
    e.root = {};
}

bool Due(const Entry& e, bool endOfFrame) {
    const RoutineState& s = *e.state;
    const long long frame = Time::frameCount();
    switch (s.wait) {
        case WaitKind::EndOfFrame:
            return endOfFrame && frame >= s.resumeFrame;
        case WaitKind::NextFrame:
            return !endOfFrame && frame >= s.resumeFrame;
        case WaitKind::Seconds:
            return !endOfFrame && frame >= s.resumeFrame && Time::time() >= s.resumeAt;
        case WaitKind::None:
            return false;
    }
    return false;
}

void Resume(RoutineId id) {
    Entry* entry = FindEntry(id);
    if (!entry || entry->stopped) return;
    if (!Object::FromHandle(entry->owner)) {
        Finish(*entry);
        return;
    }
    if (entry->call) {
        auto call = std::move(entry->call);
        entry->stopped = true;
        call();  // may add entries: `entry` is stale afterwards
        return;
    }
    RoutineState* state = entry->state.get();
    Routine::Handle root = entry->root;
    state->wait = WaitKind::None;
    entry->running = true;
    state->leaf.resume();  // may add entries or stop this one
    entry = FindEntry(id);
    entry->running = false;
    if (entry->stopped || root.done() || state->failed) Finish(*entry);
}

void Compact() {
    std::erase_if(Entries(), [](const Entry& e) { return e.stopped; });
}

void Step(bool endOfFrame) {
    std::vector<RoutineId> due;
    for (const Entry& e : Entries())
        if (!e.stopped && Due(e, endOfFrame)) due.push_back(e.id);
    g_inEndOfFrame = endOfFrame;
    for (RoutineId id : due)
        Resume(id);
    g_inEndOfFrame = false;
    Compact();
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Write(LogLevel::Exception, "routine failed");
    }
    if (state) state->failed = true;
}

namespace detail {
void SuspendOn(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind, float seconds) {
    state.leaf = leaf;
    state.wait = kind;
    const long long frame = Time::frameCount();
    switch (kind) {
        case WaitKind::Seconds:
            state.resumeAt = Time::time() + seconds;
            state.resumeFrame = frame + 1;
            break;
        case WaitKind::NextFrame:
            state.resumeFrame = frame + 1;
            break;
        case WaitKind::EndOfFrame:
            state.resumeFrame = g_inEndOfFrame ? frame + 1 : frame;
            break;
        case WaitKind::None:
            break;
    }
}
}  // namespace detail

RoutineId RoutineScheduler::Start(Handle owner, Routine routine) {
    if (routine.Done()) return 0;
    Entry entry;
    entry.id = g_nextId++;
    entry.owner = owner;
    entry.root = routine.Release();
    entry.state = std::make_unique<RoutineState>();
    entry.state->leaf = entry.root;
    entry.root.promise().state = entry.state.get();
    const RoutineId id = entry.id;
    RoutineState* state = entry.state.get();
    Routine::Handle root = entry.root;
    entry.running = true;
    Entries().push_back(std::move(entry));
    root.resume();  // runs to the first wait
    Entry* started = FindEntry(id);
    started->running = false;
    if (started->stopped || root.done() || state->failed) {
        Finish(*started);
        return 0;
    }
    return id;
}

RoutineId RoutineScheduler::Invoke(Handle owner, float seconds, std::function<void()> call) {
    Entry entry;
    entry.id = g_nextId++;
    entry.owner = owner;
    entry.state = std::make_unique<RoutineState>();
    detail::SuspendOn(*entry.state, {}, WaitKind::Seconds, seconds);
    entry.call = std::move(call);
    const RoutineId id = entry.id;
    Entries().push_back(std::move(entry));
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : Entries())
        if (e.id == id && !e.stopped) Finish(e);
}

void RoutineScheduler::StopAll(Handle owner) {
    for (auto& e : Entries())
        if (e.owner == owner && !e.stopped) Finish(e);
}

bool RoutineScheduler::IsRunning(RoutineId id) {
    for (const auto& e : Entries())
        if (e.id == id) return !e.stopped;
    return false;
}

size_t RoutineScheduler::Count() {
    size_t n = 0;
    for (const auto& e : Entries())
        n += e.stopped ? 0 : 1;
    return n;
}

void RoutineScheduler::StepFrame() {
    Step(false);
}
void RoutineScheduler::StepEndOfFrame() {
    Step(true);
}

void RoutineScheduler::Reset() {
    auto entries = std::move(Entries());
    Entries().clear();
    for (auto& e : entries)
        if (e.root) e.root.destroy();
}

}  // namespace engine
