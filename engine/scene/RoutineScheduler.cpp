#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Entries live in a slot table: an id is (generation << 32) | (slot + 1), so a stale id
// never names the routine that later reuses its slot. Waiting routines sit in one queue per
// kind of wait; a step takes only the due ones and resumes them in start order.
struct Entry {
    uint32_t generation = 1;
    bool live = false;
    bool stopped = false;
    bool running = false;  // being resumed: its frame may not be destroyed now
    Handle owner;
    Routine::Handle root;                 // null for a timed call
    std::unique_ptr<RoutineState> state;  // stable address: promises point at it
    std::function<void()> call;
    uint64_t seq = 0;     // start order
    uint64_t ticket = 0;  // the queued wait; queue items with another ticket are stale
    uint64_t dueMark = 0;
    uint32_t ownerPos = 0;  // index in its owner's list
};

struct Waiting {
    uint32_t slot;
    uint64_t ticket;
    double resumeAt;
    long long resumeFrame;
};

// Min-heap on the time a wait ends.
bool LaterFirst(const Waiting& a, const Waiting& b) {
    return a.resumeAt > b.resumeAt;
}

struct Scheduler {
    std::vector<Entry> entries;
    std::vector<uint32_t> freeSlots;
    std::vector<std::pair<uint32_t, uint64_t>> order;  // (slot, seq) in start order
    size_t deadInOrder = 0;
    std::unordered_map<uint64_t, std::vector<uint32_t>> byOwner;
    std::vector<Waiting> nextFrame;
    std::vector<Waiting> endOfFrame;
    std::vector<Waiting> seconds;     // heap
    std::vector<Waiting> dueScratch;  // kept between steps to keep its capacity
    size_t active = 0;                // live and not stopped
    uint64_t nextSeq = 1;
    uint64_t nextTicket = 1;
    uint64_t nextMark = 1;
    bool inEndOfFrame = false;

    // Ends every routine and timed call; ids stay unique across resets.
    void Reset() { RoutineScheduler::Reset(); }
};

// Owned by the engine context, which clears it after the scenes and frees it at the end.
Scheduler& S() {
    return EngineContext::Part<Scheduler>(ResetStage::Routines, PartLife::ClearedAtReset);
}

uint64_t OwnerKey(Handle h) {
    return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}

RoutineId IdOf(uint32_t slot) {
    return (static_cast<uint64_t>(S().entries[slot].generation) << 32) | (slot + 1ull);
}

Entry* Lookup(RoutineId id) {
    auto& entries = S().entries;
    const uint64_t slot = (id & 0xFFFFFFFFull) - 1;
    if (id == 0 || slot >= entries.size()) return nullptr;
    Entry& e = entries[slot];
    return e.live && e.generation == (id >> 32) ? &e : nullptr;
}

uint32_t Allocate(Handle owner) {
    Scheduler& s = S();
    uint32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.entries.size());
        s.entries.emplace_back();
    }
    Entry& e = s.entries[slot];
    e.live = true;
    e.stopped = false;
    e.running = false;
    e.owner = owner;
    e.seq = s.nextSeq++;
    e.ticket = 0;
    if (!e.state) e.state = std::make_unique<RoutineState>();
    *e.state = RoutineState{};
    e.state->entry = IdOf(slot);
    s.order.emplace_back(slot, e.seq);
    auto& owned = s.byOwner[OwnerKey(owner)];
    e.ownerPos = static_cast<uint32_t>(owned.size());
    owned.push_back(slot);
    ++s.active;
    return slot;
}

void MarkStopped(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    --S().active;
}

bool InOrder(const Scheduler& s, std::pair<uint32_t, uint64_t> item) {
    const Entry& e = s.entries[item.first];
    return e.live && e.seq == item.second;
}

// Frees the slot; the caller destroys the frame and the call it hands back, after the
// table is consistent again (their destructors may start or stop routines).
std::pair<Routine::Handle, std::function<void()>> Release(uint32_t slot) {
    Scheduler& s = S();
    Entry& e = s.entries[slot];
    MarkStopped(e);
    auto owned = s.byOwner.find(OwnerKey(e.owner));
    if (owned != s.byOwner.end()) {
        auto& list = owned->second;
        const uint32_t moved = list.back();
        list[e.ownerPos] = moved;
        s.entries[moved].ownerPos = e.ownerPos;
        list.pop_back();
        if (list.empty()) s.byOwner.erase(owned);
    }
    e.live = false;
    ++e.generation;
    e.ticket = 0;
    auto parts = std::make_pair(std::exchange(e.root, {}), std::move(e.call));
    e.call = nullptr;
    s.freeSlots.push_back(slot);
    if (++s.deadInOrder > s.order.size() / 2 + 64) {
        std::erase_if(s.order, [&s](const auto& item) { return !InOrder(s, item); });
        s.deadInOrder = 0;
    }
    return parts;
}

void Finish(uint32_t slot) {
    Entry& e = S().entries[slot];
    MarkStopped(e);
    if (e.running) return;  // freed when its resume returns
    auto [root, call] = Release(slot);
    if (root) root.destroy();
}

bool Current(const Scheduler& s, const Waiting& w) {
    const Entry& e = s.entries[w.slot];
    return e.live && !e.stopped && e.ticket == w.ticket;
}

void Enqueue(const RoutineState& state) {
    Scheduler& s = S();
    Entry* e = Lookup(state.entry);
    if (!e) return;
    e->ticket = s.nextTicket++;
    const Waiting w{static_cast<uint32_t>(e - s.entries.data()), e->ticket, state.resumeAt,
                    state.resumeFrame};
    switch (state.wait) {
        case WaitKind::NextFrame:
            s.nextFrame.push_back(w);
            break;
        case WaitKind::EndOfFrame:
            s.endOfFrame.push_back(w);
            break;
        case WaitKind::Seconds:
            s.seconds.push_back(w);
            std::push_heap(s.seconds.begin(), s.seconds.end(), LaterFirst);
            break;
        case WaitKind::None:
            e->ticket = 0;
            break;
    }
}

// Clears an entry's wait and resumes it, unless it was stopped, freed or re-queued since.
void Resume(const Waiting& w) {
    Scheduler& s = S();
    if (!Current(s, w)) return;
    const uint32_t slot = w.slot;
    Entry* e = &s.entries[slot];
    e->ticket = 0;
    if (!Object::FromHandle(e->owner)) {
        Finish(slot);
        return;
    }
    if (e->call) {
        auto call = std::move(e->call);
        e->call = nullptr;
        MarkStopped(*e);
        e->running = true;
        struct Done {
            uint32_t slot;
            ~Done() {
                S().entries[slot].running = false;
                Finish(slot);
            }
        } done{slot};
        call();  // may start or stop routines: `e` is stale afterwards
        return;
    }
    RoutineState* state = e->state.get();
    const Routine::Handle root = e->root;
    state->wait = WaitKind::None;
    e->running = true;
    state->leaf.resume();  // may start or stop routines; exceptions end in the promise
    e = &s.entries[slot];
    e->running = false;
    if (e->stopped || root.done() || state->failed) Finish(slot);
}

// Moves the due items of an unordered queue to `due`, keeping the rest queued.
void TakeDue(std::vector<Waiting>& queue, long long frame, std::vector<Waiting>& due) {
    const Scheduler& s = S();
    size_t kept = 0;
    for (const Waiting& w : queue) {
        if (!Current(s, w)) continue;
        if (frame >= w.resumeFrame)
            due.push_back(w);
        else
            queue[kept++] = w;
    }
    queue.resize(kept);
}

void TakeDueSeconds(long long frame, double now, std::vector<Waiting>& due) {
    Scheduler& s = S();
    auto& heap = s.seconds;
    std::vector<Waiting> notThisFrame;  // time is up, but they were queued this frame
    while (!heap.empty() && heap.front().resumeAt <= now) {
        std::pop_heap(heap.begin(), heap.end(), LaterFirst);
        const Waiting w = heap.back();
        heap.pop_back();
        if (!Current(s, w)) continue;
        (frame >= w.resumeFrame ? due : notThisFrame).push_back(w);
    }
    for (const Waiting& w : notThisFrame) {
        heap.push_back(w);
        std::push_heap(heap.begin(), heap.end(), LaterFirst);
    }
    // Stopped routines leave their items behind; drop them before they outnumber the rest.
    if (heap.size() > 2 * s.active + 64) {
        std::erase_if(heap, [&s](const Waiting& w) { return !Current(s, w); });
        std::make_heap(heap.begin(), heap.end(), LaterFirst);
    }
}

// Start order: a sort when few are due, otherwise one pass over the start order list.
void SortByStart(std::vector<Waiting>& due) {
    Scheduler& s = S();
    if (due.size() < 2) return;
    if (due.size() * 16 < s.order.size()) {
        std::sort(due.begin(), due.end(), [&s](const Waiting& a, const Waiting& b) {
            return s.entries[a.slot].seq < s.entries[b.slot].seq;
        });
        return;
    }
    const uint64_t mark = s.nextMark++;
    for (const Waiting& w : due)
        s.entries[w.slot].dueMark = mark;
    due.clear();
    for (const auto& item : s.order) {
        const Entry& e = s.entries[item.first];
        if (InOrder(s, item) && e.dueMark == mark) due.push_back({item.first, e.ticket, 0, 0});
    }
}

void Step(bool endOfFrame) {
    Scheduler& s = S();
    const long long frame = Time::frameCount();
    std::vector<Waiting> due = std::move(s.dueScratch);
    due.clear();
    if (endOfFrame) {
        TakeDue(s.endOfFrame, frame, due);
    } else {
        TakeDue(s.nextFrame, frame, due);
        TakeDueSeconds(frame, Time::time(), due);
    }
    SortByStart(due);
    s.inEndOfFrame = endOfFrame;
    for (const Waiting& w : due)
        Resume(w);
    s.inEndOfFrame = false;
    s.dueScratch = std::move(due);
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
            state.resumeFrame = S().inEndOfFrame ? frame + 1 : frame;
            break;
        case WaitKind::None:
            break;
    }
    Enqueue(state);
}
}  // namespace detail

RoutineId RoutineScheduler::Start(Handle owner, Routine routine) {
    if (routine.Done()) return 0;
    const uint32_t slot = Allocate(owner);
    Entry& e = S().entries[slot];
    const RoutineId id = IdOf(slot);
    const Routine::Handle root = routine.Release();
    RoutineState* state = e.state.get();
    e.root = root;
    state->leaf = root;
    root.promise().state = state;
    e.running = true;
    root.resume();  // runs to the first wait; may start or stop routines
    Entry& started = S().entries[slot];
    started.running = false;
    if (started.stopped || root.done() || state->failed) {
        Finish(slot);
        return 0;
    }
    return id;
}

RoutineId RoutineScheduler::Invoke(Handle owner, float seconds, std::function<void()> call) {
    const uint32_t slot = Allocate(owner);
    Entry& e = S().entries[slot];
    e.call = std::move(call);
    detail::SuspendOn(*e.state, {}, WaitKind::Seconds, seconds);
    return IdOf(slot);
}

void RoutineScheduler::Stop(RoutineId id) {
    if (Entry* e = Lookup(id); e && !e->stopped)
        Finish(static_cast<uint32_t>(e - S().entries.data()));
}

void RoutineScheduler::StopAll(Handle owner) {
    Scheduler& s = S();
    if (s.byOwner.empty()) return;  // a scene's teardown asks for every component
    const auto owned = s.byOwner.find(OwnerKey(owner));
    if (owned == s.byOwner.end()) return;
    const std::vector<uint32_t> slots = owned->second;  // Finish edits the list
    for (uint32_t slot : slots) {
        const Entry& e = s.entries[slot];
        if (e.live && !e.stopped && e.owner == owner) Finish(slot);
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) {
    const Entry* e = Lookup(id);
    return e && !e->stopped;
}

size_t RoutineScheduler::Count() {
    return S().active;
}

void RoutineScheduler::StepFrame() {
    Step(false);
}
void RoutineScheduler::StepEndOfFrame() {
    Step(true);
}

void RoutineScheduler::Reset() {
    Scheduler& s = S();
    // A routine being resumed is only stopped: its resume frees it when it returns.
    std::vector<std::pair<Routine::Handle, std::function<void()>>> parts;
    for (uint32_t slot = 0; slot < s.entries.size(); ++slot) {
        Entry& e = s.entries[slot];
        if (!e.live) continue;
        if (e.running)
            MarkStopped(e);
        else
            parts.push_back(Release(slot));
    }
    s.nextFrame.clear();
    s.endOfFrame.clear();
    s.seconds.clear();
    for (auto& [root, call] : parts)
        if (root) root.destroy();
}

}  // namespace engine
