/*
 * Turns fed key, mouse and touch events into per-frame state that game code polls. All of it sits
 * in one State reached through S(): feeding calls set held flags and one-frame down and up edges,
 * queries read them, and EndFrame clears the edges. Touches and the left mouse button also become
 * entries in a pointer list, and one primary touch is mirrored onto mouse button 0 and the mouse
 * position. BeginFrame plays out queued key taps through the same path as real key events.
 */
#include "engine/input/Input.h"

#include <array>
#include <cctype>
#include <vector>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;

struct PointerState {
    Pointer p;
    Vec2 lastFrame;  // position at the end of the previous frame
    bool down = false;
    bool up = false;
    // An ended pointer stays listed with this false until EndFrame erases it, so its last frame
    // can still be queried.
    bool held = true;
};

struct State {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    std::array<bool, kButtons> buttonHeld{};
    std::array<bool, kButtons> buttonDown{};
    std::array<bool, kButtons> buttonUp{};
    std::vector<KeyCode> queuedTaps;
    // Keys BeginFrame pressed for a tap; the next BeginFrame releases them.
    std::vector<KeyCode> releaseNextFrame;
    Vec2 mouse;
    float wheel = 0;
    Int2 screen{1280, 720};
    std::vector<PointerState> pointers;  // in the order they went down
    // Set only by TouchDown, so the mouse's own pointer never takes this role.
    int primary = Input::kNoPointer;
    bool cursorConfined = false;
};

// Read by every query: a part that keeps its address; a reset makes it a fresh State.
State& S() {
    return EngineContext::Part<State>(ResetStage::Frame, PartLife::ClearedAtReset);
}

int Index(KeyCode k) {
    return static_cast<int>(k);
}

// Edges come only from a change, so a repeated press sets no second down. A press and release
// within one frame leave both edges set and held false. The index is unchecked: callers pass 0 to
// 2.
void SetMouseButton(int button, bool isDown) {
    State& g = S();
    const auto i = static_cast<size_t>(button);
    if (isDown && !g.buttonHeld[i]) g.buttonDown[i] = true;
    if (!isDown && g.buttonHeld[i]) g.buttonUp[i] = true;
    g.buttonHeld[i] = isDown;
}

// The pointer with that id that is held now, if any.
PointerState* Held(int id) {
    // At most one entry per id is held, because presses call Begin only when this finds none. The
    // result points into the vector, so a later Begin may invalidate it.
    for (auto& ps : S().pointers)
        if (ps.held && ps.p.id == id) return &ps;
    return nullptr;
}

// The mouse does not count, so holding its button does not keep a touch from becoming primary.
bool AnyTouchHeld() {
    for (const auto& ps : S().pointers)
        if (ps.held && ps.p.id != Input::kMousePointerId) return true;
    return false;
}

void Begin(int id, Vec2 position, bool primary) {
    PointerState ps;
    ps.p.id = id;
    ps.p.position = ps.p.pressPosition = ps.lastFrame = position;
    ps.p.phase = PointerPhase::Began;
    ps.p.primary = primary;
    ps.down = true;
    S().pointers.push_back(ps);
}

// `own`: a move of the pointer itself, not the position a press or a release is fed at.
void MoveTo(PointerState& ps, Vec2 position, bool own) {
    if (own) ps.p.moved = true;
    ps.p.position = position;
    // Measured from the previous frame's end, not the last event: from x = 10, moves to 14 and
    // then 20 give 10, not 6.
    ps.p.delta = position - ps.lastFrame;
    // Began survives moves made in the same frame, so the press is not hidden.
    if (ps.p.phase == PointerPhase::Stationary) ps.p.phase = PointerPhase::Moved;
}

void End(PointerState& ps, PointerPhase phase) {
    ps.held = false;
    ps.up = true;
    ps.p.phase = phase;
}

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.size() == 1) {
        const char c = lower[0];
        // Relies on letters and digits being consecutive in KeyCode: "k" gives A + 10, which is K.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(Index(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(Index(KeyCode::Alpha0) + (c - '0'));
    }
    struct Named {
        std::string_view name;
        KeyCode key;
    };
    // Names here must be lower case, as they are compared with the lowered input.
    static constexpr Named kNamed[] = {
        {"space", KeyCode::Space},     {"return", KeyCode::Return},
        {"enter", KeyCode::Return},    {"escape", KeyCode::Escape},
        {"tab", KeyCode::Tab},         {"backspace", KeyCode::Backspace},
        {"shift", KeyCode::LeftShift}, {"ctrl", KeyCode::LeftControl},
        {"up", KeyCode::UpArrow},      {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},  {"right", KeyCode::RightArrow},
    };
    for (const Named& n : kNamed)
        if (n.name == lower) return n.key;
    return KeyCode::None;
}

// The key queries index unchecked, so the key must lie below Count. None reads slot 0, which
// KeyEvent leaves false.
bool Input::GetKeyDown(KeyCode key) {
    return S().down[static_cast<size_t>(Index(key))];
}
bool Input::GetKey(KeyCode key) {
    return S().held[static_cast<size_t>(Index(key))];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up[static_cast<size_t>(Index(key))];
}

// Opposite keys cancel: D with the left arrow gives 1 - 1 = 0. Unknown axes give 0.
float Input::GetAxis(std::string_view axis) {
    auto held = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
    // The fight's camera axes read the same keys.
    if (axis == "Horizontal" || axis == "CameraHorizontal")
        return (held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) -
               (held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
    if (axis == "Vertical" || axis == "CameraVertical")
        return (held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) -
               (held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
    return 0;
}

bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && S().buttonDown[size_t(b)];
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && S().buttonHeld[size_t(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && S().buttonUp[size_t(b)];
}
Vec2 Input::mousePosition() {
    return S().mouse;
}
float Input::mouseScrollDelta() {
    return S().wheel;
}
void Input::MouseWheel(float notches) {
    S().wheel += notches;
}
Int2 Input::screenSize() {
    return S().screen;
}
void Input::SetScreenSize(Int2 size) {
    S().screen = size;
}

void Input::SetCursorConfined(bool confined) {
    S().cursorConfined = confined;
}
bool Input::cursorConfined() {
    return S().cursorConfined;
}

void Input::KeyEvent(KeyCode key, bool isDown) {
    State& g = S();
    const auto i = static_cast<size_t>(Index(key));
    if (key == KeyCode::None || key == KeyCode::Count) return;
    if (isDown && !g.held[i]) g.down[i] = true;
    if (!isDown && g.held[i]) g.up[i] = true;
    g.held[i] = isDown;
}

// Waiting for BeginFrame lets the down edge last a whole frame, whenever the tap was queued.
void Input::QueueKeyTap(KeyCode key) {
    S().queuedTaps.push_back(key);
}

void Input::MouseButtonEvent(int button, bool isDown) {
    if (button < 0 || button >= kButtons) return;
    SetMouseButton(button, isDown);
    if (button != 0) return;
    PointerState* mouse = Held(kMousePointerId);
    if (isDown && !mouse) Begin(kMousePointerId, S().mouse, false);
    if (!isDown && mouse) End(*mouse, PointerPhase::Ended);
}

void Input::MouseButtonEvent(int button, bool isDown, Vec2 position) {
    // Stored before the event is handled, so a new pointer begins here; an already held one is
    // moved here before it ends.
    S().mouse = position;
    if (PointerState* mouse = Held(kMousePointerId)) MoveTo(*mouse, position, false);
    MouseButtonEvent(button, isDown);
}

void Input::MouseMove(Vec2 position) {
    S().mouse = position;
    if (PointerState* mouse = Held(kMousePointerId)) MoveTo(*mouse, position, true);
}

int Input::pointerCount() {
    return static_cast<int>(S().pointers.size());
}

const Pointer& Input::GetPointerAt(int index) {
    // Stands in for a bad index, so callers get an entry with id kNoPointer rather than a null.
    static const Pointer kNone{kNoPointer, {}, {}, {}, PointerPhase::Canceled, false};
    if (index < 0 || index >= pointerCount()) return kNone;
    return S().pointers[static_cast<size_t>(index)].p;
}

const Pointer* Input::FindPointer(int id) {
    State& g = S();
    // The latest first: a touch may end and go down again before a frame sees it.
    for (auto it = g.pointers.rbegin(); it != g.pointers.rend(); ++it)
        if (it->p.id == id) return &it->p;
    return nullptr;
}

bool Input::GetPointerDown(int id) {
    for (const auto& ps : S().pointers)
        if (ps.p.id == id && ps.down) return true;
    return false;
}

bool Input::GetPointerHeld(int id) {
    return Held(id) != nullptr;
}

// Checks each entry with the id: after an up and a new down in one frame, the older entry carries
// the up edge.
bool Input::GetPointerUp(int id) {
    for (const auto& ps : S().pointers)
        if (ps.p.id == id && ps.up) return true;
    return false;
}

int Input::primaryPointerId() {
    return S().primary;
}

void Input::TouchDown(int id, Vec2 position) {
    State& g = S();
    if (id < 0 || Held(id)) return;
    // Worked out before Begin, or the touch would count itself as held. If touches 0 and 1 are
    // down and 0 lifts, a new touch 2 is not primary, because 1 is still held.
    const bool primary = g.primary == kNoPointer && !AnyTouchHeld();
    Begin(id, position, primary);
    if (!primary) return;
    g.primary = id;
    g.mouse = position;
    SetMouseButton(0, true);
}

void Input::TouchMove(int id, Vec2 position) {
    State& g = S();
    // Negative ids are refused first, since -1 would find the mouse's pointer.
    PointerState* ps = id < 0 ? nullptr : Held(id);
    if (!ps) return;
    MoveTo(*ps, position, true);
    if (id == g.primary) g.mouse = position;
}

void Input::TouchUp(int id, Vec2 position) {
    State& g = S();
    PointerState* ps = id < 0 ? nullptr : Held(id);
    if (!ps) return;
    MoveTo(*ps, position, false);
    End(*ps, PointerPhase::Ended);
    if (id != g.primary) return;
    g.primary = kNoPointer;
    g.mouse = position;
    SetMouseButton(0, false);
}

// With no position given, the pointer and the mouse stay where they last were. The up edges are
// still set; only the Canceled phase tells this from a normal end.
void Input::TouchCancel(int id) {
    State& g = S();
    PointerState* ps = id < 0 ? nullptr : Held(id);
    if (!ps) return;
    End(*ps, PointerPhase::Canceled);
    if (id != g.primary) return;
    g.primary = kNoPointer;
    SetMouseButton(0, false);
}

void Input::BeginFrame() {
    State& g = S();
    // Releases go before new taps: a key tapped in two successive frames then gets an up and a
    // fresh down. The other way round, the press would find it still held and set no edge.
    for (KeyCode k : g.releaseNextFrame)
        KeyEvent(k, false);
    g.releaseNextFrame.clear();
    for (KeyCode k : g.queuedTaps) {
        KeyEvent(k, true);
        g.releaseNextFrame.push_back(k);
    }
    g.queuedTaps.clear();
}

void Input::EndFrame() {
    State& g = S();
    g.wheel = 0;
    g.down.fill(false);
    g.up.fill(false);
    g.buttonDown.fill(false);
    g.buttonUp.fill(false);
    // Ended pointers go only now, after Update could see them; held ones stay, as do held keys and
    // buttons.
    std::erase_if(g.pointers, [](const PointerState& ps) { return !ps.held; });
    for (auto& ps : g.pointers) {
        ps.down = false;
        // Becomes the baseline for the next frame's delta.
        ps.lastFrame = ps.p.position;
        ps.p.delta = {};
        ps.p.phase = PointerPhase::Stationary;
        ps.p.moved = false;
    }
}

void Input::Reset() {
    // Also restores the 1280x720 screen size, unconfines the cursor and drops held keys without up
    // edges.
    S() = State{};
}

}  // namespace engine
