/*
 * Moves objects and values over time, using a pool of nodes that handles name by slot and
 * generation. The factory functions put a node in the running list; StepAll walks that list and
 * Advance applies each node's progress, going through AdvanceSequence for the steps of a sequence.
 * Callbacks may kill or make tweens, so a node is looked up again by id after one runs. While
 * StepAll runs, the stepping flag holds back list removals and the reuse of freed slots until the
 * pass is over.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

enum class Kind {
    MoveLocal,
    Move,
    RotateLocal,
    Rotate,
    ScaleLocal,
    Value,
    Interval,
    Callback,
    Sequence
};
// Dropped means the node or its target is gone: the tween ends, but its OnComplete does not run.
enum class Outcome { Running, Done, Dropped };

struct Step {
    uint64_t id;
    // Seconds from the start of the sequence, without the step's own delay.
    float start;
};

struct Node {
    // Raised each time the slot is freed, so ids handed out earlier stop matching.
    uint32_t generation = 1;
    bool alive = false;
    Kind kind = Kind::Interval;
    Handle target;
    // Tells a tween made without a target, which runs freely, from one whose target has since been
    // destroyed.
    bool bound = false;
    bool owned = false;  // a step of a sequence
    bool begun = false;
    bool done = false;  // as a step: finished or skipped
    Ease ease = Ease::OutQuad;
    float duration = 0;
    float delay = 0;
    // Counts for top-level tweens; a step gets its time from its sequence instead.
    float elapsed = 0;
    long long createdFrame = 0;
    Vec3 from, to;
    Quat qFrom, qTo;
    float vFrom = 0, vTo = 0;
    std::function<void(float)> set;
    std::function<void()> call;  // Callback steps
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::vector<Step> steps;
    float length = 0;     // sequence: end of its last step
    float lastStart = 0;  // sequence: start of the last appended step, for Join
};

struct Pool {
    std::deque<Node> nodes;  // a deque keeps references valid while callbacks add tweens
    std::vector<uint32_t> freeSlots;
    // Slots wait here during a pass, so a tween made in a callback cannot take over a node the
    // pass is still working on.
    std::vector<uint32_t> freedWhileStepping;
    std::vector<uint64_t> running;  // top-level, in creation order
    bool stepping = false;
};
// Made afresh after a process reset.
Pool& P() {
    return EngineContext::Part<Pool>(ResetStage::Frame, PartLife::UntilReset);
}

// Slot 3 at generation 2 gives 2 * 2^32 + 3 = 8589934595. Generations start at 1, so no id is 0,
// the value that names nothing.
uint64_t MakeId(uint32_t slot, uint32_t generation) {
    return (static_cast<uint64_t>(generation) << 32) | slot;
}

Node* Lookup(uint64_t id) {
    const auto slot = static_cast<uint32_t>(id & 0xFFFFFFFFu);
    const auto generation = static_cast<uint32_t>(id >> 32);
    if (id == 0 || slot >= P().nodes.size()) return nullptr;
    Node& n = P().nodes[slot];
    return n.alive && n.generation == generation ? &n : nullptr;
}

uint64_t NewNode(Kind kind, const Object* target, float duration) {
    uint32_t slot;
    if (!P().freeSlots.empty()) {
        slot = P().freeSlots.back();
        P().freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(P().nodes.size());
        P().nodes.emplace_back();
    }
    Node& n = P().nodes[slot];
    // The generation must outlive the wipe below; starting again at 1 would let old handles match
    // the new tween.
    const uint32_t generation = n.generation;
    n = Node{};
    n.generation = generation;
    n.alive = true;
    n.kind = kind;
    n.bound = target != nullptr;
    if (target) n.target = target->handle();
    n.duration = std::max(0.0f, duration);
    n.createdFrame = Time::frameCount();
    const uint64_t id = MakeId(slot, generation);
    // Listed as top-level at first, whatever its kind; AddStep takes it over if it becomes a step.
    P().running.push_back(id);
    return id;
}

// Runs no callbacks: callers copy the one they need first, since the stored functions are cleared
// here. Freeing a sequence frees its steps too, without their OnKill.
void Free(uint64_t id) {
    Node* n = Lookup(id);
    if (!n) return;
    const std::vector<Step> steps = std::move(n->steps);
    n->alive = false;
    n->set = nullptr;
    n->call = nullptr;
    n->onComplete = nullptr;
    n->onKill = nullptr;
    ++n->generation;
    // After wrapping round, 0 is skipped so that slot 0 can never produce the id 0.
    if (n->generation == 0) n->generation = 1;
    const auto slot = static_cast<uint32_t>(id & 0xFFFFFFFFu);
    (P().stepping ? P().freedWhileStepping : P().freeSlots).push_back(slot);
    for (const Step& s : steps)
        Free(s.id);
}

// Runs a callback; a throw is logged and the tweens go on.
void Run(const std::function<void()>& call) {
    if (!call) return;
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween callback threw: ") + e.what());
    } catch (...) {
        Log::Error("tween callback threw");
    }
}

// Start values are read on the first advance, not when the tween is made. The second move of a
// sequence therefore starts from where the first one left the object.
void Begin(Node& n, SceneObject* o) {
    n.begun = true;
    if (!o) return;
    switch (n.kind) {
        case Kind::MoveLocal:
            n.from = o->localPosition();
            break;
        case Kind::Move:
            n.from = o->position();
            break;
        case Kind::RotateLocal:
            n.qFrom = o->localRotation();
            break;
        case Kind::Rotate:
            n.qFrom = o->rotation();
            break;
        case Kind::ScaleLocal:
            n.from = o->localScale();
            break;
        default:
            break;
    }
}

void Apply(const Node& n, SceneObject* o, float e) {
    switch (n.kind) {
        case Kind::MoveLocal:
            o->SetLocalPosition(Vec3::Lerp(n.from, n.to, e));
            break;
        case Kind::Move:
            o->SetPosition(Vec3::Lerp(n.from, n.to, e));
            break;
        case Kind::RotateLocal:
            o->SetLocalRotation(Quat::Slerp(n.qFrom, n.qTo, e));
            break;
        case Kind::Rotate:
            o->SetRotation(Quat::Slerp(n.qFrom, n.qTo, e));
            break;
        case Kind::ScaleLocal:
            o->SetLocalScale(Vec3::Lerp(n.from, n.to, e));
            break;
        default:
            break;
    }
}

Outcome Advance(uint64_t id, float local);

Outcome AdvanceSequence(uint64_t id, float local) {
    // Steps are read by index and re-looked-up: a callback may kill this sequence.
    for (size_t i = 0;; ++i) {
        Node* seq = Lookup(id);
        if (!seq) return Outcome::Dropped;
        if (i >= seq->steps.size()) break;
        const Step step = seq->steps[i];
        Node* child = Lookup(step.id);
        // A step killed on its own is no longer found and is passed over. Its time stays in the
        // sequence, as the later starts do not move.
        if (!child || child->done) continue;
        // With a start of 0.08, a delay of 0.05 and the sequence at 0.15, the step is 0.02 s into
        // its run.
        const float childLocal = local - step.start - child->delay;
        if (childLocal < 0) continue;
        const Outcome o = Advance(step.id, childLocal);
        if (Node* c = Lookup(step.id); c && o != Outcome::Running) {
            // A dropped step is marked done as well, so one whose target is gone cannot keep the
            // sequence running. The node itself stays until the sequence is freed.
            c->done = true;
            if (o == Outcome::Done) Run(c->onComplete);
        }
    }
    Node* seq = Lookup(id);
    if (!seq) return Outcome::Dropped;
    for (const Step& s : seq->steps)
        if (const Node* c = Lookup(s.id); c && !c->done) return Outcome::Running;
    // The time must also reach the full length, so steps that drop out early do not shorten the
    // sequence. An empty one has length 0 and is done on its first advance.
    return local >= seq->length ? Outcome::Done : Outcome::Running;
}

Outcome Advance(uint64_t id, float local) {
    Node* n = Lookup(id);
    if (!n) return Outcome::Dropped;
    Object* target = n->bound ? Object::FromHandle(n->target) : nullptr;
    // The caller then frees the tween without running its callbacks.
    if (n->bound && !target) return Outcome::Dropped;
    switch (n->kind) {
        case Kind::Sequence:
            return AdvanceSequence(id, local);
        case Kind::Interval:
            return local >= n->duration ? Outcome::Done : Outcome::Running;
        case Kind::Callback: {
            // Copied because the callback may kill its own sequence, and Free clears the stored
            // function.
            const auto call = n->call;
            Run(call);
            return Outcome::Done;
        }
        default:
            break;
    }
    // A duration of zero goes straight to the end instead of dividing by zero.
    const float t = n->duration > 0 ? std::clamp(local / n->duration, 0.0f, 1.0f) : 1.0f;
    const float e = Evaluate(n->ease, t);
    if (n->kind == Kind::Value) {
        // Copied for the same reason as a callback step. After the call only t is used, as the
        // node may be gone.
        const auto set = n->set;
        if (set) set(n->vFrom + (n->vTo - n->vFrom) * e);
    } else {
        // Transform tweens are only ever made for a scene object (Make).
        auto* o = static_cast<SceneObject*>(target);
        if (!o) return Outcome::Dropped;
        if (!n->begun) Begin(*n, o);
        Apply(*n, o, e);
    }
    return t >= 1 ? Outcome::Done : Outcome::Running;
}

// While stepping, the running list is walked by index: dead entries are dropped after.
void Unlist(uint64_t id) {
    if (!P().stepping) std::erase(P().running, id);
}

float LengthOf(const Node& n) {
    return n.kind == Kind::Sequence ? n.length : n.duration;
}

// Appending 0.08 s and then 0.12 s gives starts 0 and 0.08 and a length of 0.2. Joining 0.3 s next
// starts at 0.08 too and stretches the length to 0.38. The child's delay and length are read now,
// so set them before adding it.
void AddStep(uint64_t seqId, Tween tween, bool join) {
    Node* seq = Lookup(seqId);
    Node* child = Lookup(tween.id());
    if (!seq || seq->kind != Kind::Sequence) {
        Log::Error("tween: Append and Join need a sequence");
        return;
    }
    // Being held by one sequence only matters because each holder would advance the step and free
    // it.
    if (!child || child->owned || tween.id() == seqId) {
        Log::Error("tween: a step must be a live tween that no sequence holds");
        return;
    }
    child->owned = true;
    // During a pass the entry stays in the list; StepAll skips owned nodes and removes them at the
    // end.
    if (!P().stepping) std::erase(P().running, tween.id());
    const float start = join ? seq->lastStart : seq->length;
    seq->steps.push_back({tween.id(), start});
    seq->lastStart = start;
    seq->length = std::max(seq->length, start + child->delay + LengthOf(*child));
}

}  // namespace

// Halfway through the time, OutQuad has covered 0.5 * 1.5 = 0.75 of the way and InQuint 0.03125.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::Linear:
            return t;
    }
    return t;
}

bool Tween::IsActive() const {
    return Lookup(m_id) != nullptr;
}

// On a handle that is no longer live, the setters do nothing but still return the handle, so a
// chain of calls carries on.
Tween& Tween::SetEase(Ease ease) {
    if (Node* n = Lookup(m_id)) n->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Node* n = Lookup(m_id)) n->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (Node* n = Lookup(m_id)) n->onComplete = std::move(call);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> call) {
    if (Node* n = Lookup(m_id)) n->onKill = std::move(call);
    return *this;
}

void Tween::Kill(bool complete) {
    Node* n = Lookup(m_id);
    if (!n) return;
    if (complete) {
        // A time far past any usual end finishes a plain tween at once, and a sequence runs its
        // remaining steps in order, callbacks included. If the target is gone or a callback has
        // already killed the tween, control falls to the plain Free at the bottom and OnComplete
        // is not run from here.
        const Outcome o = Advance(m_id, 1e30f);
        if (Node* again = Lookup(m_id); again && o == Outcome::Done) {
            const auto call = again->onComplete;
            again->done = true;
            Free(m_id);
            Unlist(m_id);
            Run(call);
            return;
        }
    } else {
        const auto call = n->onKill;
        n->done = true;
        // Freed before the callback runs, so the callback finds the handle inactive and may start
        // new tweens.
        Free(m_id);
        Unlist(m_id);
        Run(call);
        return;
    }
    Free(m_id);
    Unlist(m_id);
}

Tween& Tween::Append(Tween tween) {
    AddStep(m_id, tween, false);
    return *this;
}

Tween& Tween::Join(Tween tween) {
    AddStep(m_id, tween, true);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    return Append(Tweens::Delay(nullptr, seconds));
}

// The step has no length, so whatever is appended next gets the same start and runs after it in
// the same pass if its time has come.
Tween& Tween::AppendCallback(std::function<void()> call) {
    const uint64_t id = NewNode(Kind::Callback, nullptr, 0);
    Lookup(id)->call = std::move(call);
    return Append(Tween(id));
}

namespace {
// Without a target the result is id 0, a handle on which the setters and Kill do nothing. The
// start value is left for Begin to fill in.
uint64_t Make(Kind kind, SceneObject* target, float duration, Vec3 to, Quat qTo = {}) {
    if (!target) {
        Log::Error("tween: no object to move");
        return 0;
    }
    const uint64_t id = NewNode(kind, target, duration);
    Node* n = Lookup(id);
    n->to = to;
    n->qTo = qTo;
    return id;
}
}  // namespace

Tween Tweens::MoveLocal(SceneObject* target, Vec3 to, float duration) {
    return Tween(Make(Kind::MoveLocal, target, duration, to));
}
Tween Tweens::Move(SceneObject* target, Vec3 worldTo, float duration) {
    return Tween(Make(Kind::Move, target, duration, worldTo));
}
Tween Tweens::RotateLocal(SceneObject* target, Quat to, float duration) {
    return Tween(Make(Kind::RotateLocal, target, duration, {}, to));
}
Tween Tweens::Rotate(SceneObject* target, Quat worldTo, float duration) {
    return Tween(Make(Kind::Rotate, target, duration, {}, worldTo));
}
Tween Tweens::ScaleLocal(SceneObject* target, Vec3 to, float duration) {
    return Tween(Make(Kind::ScaleLocal, target, duration, to));
}

// Both ends are known here, so this kind never goes through Begin.
Tween Tweens::Value(Object* owner, float from, float to, float duration,
                    std::function<void(float)> set) {
    const uint64_t id = NewNode(Kind::Value, owner, duration);
    Node* n = Lookup(id);
    n->vFrom = from;
    n->vTo = to;
    n->set = std::move(set);
    return Tween(id);
}

Tween Tweens::Delay(Object* owner, float seconds) {
    return Tween(NewNode(Kind::Interval, owner, seconds));
}

Tween Tweens::NewSequence(Object* owner) {
    return Tween(NewNode(Kind::Sequence, owner, 0));
}

// Ids are gathered first because Kill edits the running list and its callbacks may do so too. The
// result counts the tweens found, even if an earlier callback ended one of them before its turn.
int Tweens::KillAll(const Object* target, bool complete) {
    if (!target) return 0;
    std::vector<uint64_t> hit;
    for (uint64_t id : P().running)
        if (const Node* n = Lookup(id); n && n->bound && n->target == target->handle())
            hit.push_back(id);
    for (uint64_t id : hit)
        Tween(id).Kill(complete);
    return static_cast<int>(hit.size());
}

int Tweens::ActiveCount() {
    int count = 0;
    for (uint64_t id : P().running)
        if (const Node* n = Lookup(id); n && !n->owned) ++count;
    return count;
}

void Tweens::StepAll(float seconds) {
    const bool outer = !P().stepping;
    P().stepping = true;
    const long long frame = Time::frameCount();
    const size_t count = P().running.size();  // tweens made now begin next frame
    for (size_t i = 0; i < count && i < P().running.size(); ++i) {
        const uint64_t id = P().running[i];
        Node* n = Lookup(id);
        // A tween made in frame 10 first moves in frame 11, even if it was made before this pass.
        if (!n || n->owned || n->createdFrame == frame) continue;
        n->elapsed += seconds;
        // Time beyond the delay is kept: a delay of 0.5 with 0.52 elapsed starts the tween 0.02 s
        // in.
        const float local = n->elapsed - n->delay;
        if (local < 0) continue;
        const Outcome o = Advance(id, local);
        if (o == Outcome::Running) continue;
        Node* after = Lookup(id);
        // Taken before Free clears it; a dropped tween gets none.
        const auto call = after && o == Outcome::Done ? after->onComplete : nullptr;
        Free(id);
        Run(call);
    }
    // Drop finished entries, keeping creation order.
    std::erase_if(P().running, [](uint64_t id) {
        const Node* n = Lookup(id);
        return !n || n->owned;
    });
    if (outer) {
        // Only the outermost call ends the pass and hands the held slots back for reuse.
        P().stepping = false;
        P().freeSlots.insert(P().freeSlots.end(), P().freedWhileStepping.begin(),
                             P().freedWhileStepping.end());
        P().freedWhileStepping.clear();
    }
}

void Tweens::Reset() {
    EngineContext::Drop<Pool>();
}

}  // namespace engine
