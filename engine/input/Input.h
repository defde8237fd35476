#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    LeftControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Count,
};

/// Key by its script name: "K", "k", "space", "escape", "up", "1", ...; None when unknown.
KeyCode KeyFromName(std::string_view name);

/// What a pointer did in the current frame.
enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen, or the mouse while a button is held.
struct Pointer {
    int id = 0;          // a touch's id (0 and up), or Input::kMousePointerId
    Vec2 position;       // pixels, (0, 0) at the bottom left
    Vec2 delta;          // movement since the previous frame
    Vec2 pressPosition;  // where it went down
    PointerPhase phase = PointerPhase::Began;
    bool primary = false;  // the touch that drives the mouse state, as on a phone
    /// Moved by a move of its own this frame (MouseMove, TouchMove), even in the frame it
    /// went down or up: a window may deliver the press, the moves and the release of a
    /// quick gesture between two frames. Where a press or a release is fed is no move.
    bool moved = false;
};

/// Keyboard, mouse and touch state of the current frame. The window (or the headless
/// runner) feeds events; the frame loop calls BeginFrame before Update and EndFrame after it.
///
/// Pointers: every touch (ids 0 and up) and the mouse while its left button is held (id
/// kMousePointerId) are listed in the order they went down, for the frame they go down in,
/// every frame they are held and the frame they go up in. The primary touch is the one that
/// went down while no other touch was held; it stays primary until it goes up, and it also
/// drives mouse button 0 and mousePosition, so mouse-driven code works on a phone. Touches
/// that go down beside it are not primary.
class Input {
public:
    static constexpr int kMousePointerId = -1;
    static constexpr int kNoPointer = -2;

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// "Horizontal" (A/D, arrows) or "Vertical" (S/W, arrows): -1, 0 or 1.
    static float GetAxis(std::string_view axis);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    /// Pixels, (0, 0) at the bottom left.
    static Vec2 mousePosition();
    /// Wheel notches turned this frame (up positive).
    static float mouseScrollDelta();
    static Int2 screenSize();

    /// Pointers of this frame, in the order they went down.
    static int pointerCount();
    static const Pointer& GetPointerAt(int index);
    /// The pointer with that id this frame; null when it is not down.
    static const Pointer* FindPointer(int id);
    static bool GetPointerDown(int id);
    static bool GetPointerHeld(int id);  // down now (false in the frame it goes up)
    static bool GetPointerUp(int id);    // went up or was cancelled this frame
    /// The primary touch's id, or kNoPointer.
    static int primaryPointerId();

    // Feeding.
    static void SetScreenSize(Int2 size);
    /// Keeps the mouse inside the game's window (the window applies it; headless runs only
    /// record it).
    static void SetCursorConfined(bool confined);
    static bool cursorConfined();
    static void KeyEvent(KeyCode key, bool down);
    /// The key goes down in the next frame and up in the one after.
    static void QueueKeyTap(KeyCode key);
    static void MouseButtonEvent(int button, bool down);
    /// The same with the pointer's position at the press or release, which is no move.
    static void MouseButtonEvent(int button, bool down, Vec2 position);
    static void MouseMove(Vec2 position);
    static void MouseWheel(float notches);
    /// Touches by id (0 and up; other ids are ignored). A down for a touch already down,
    /// or a move or up for one that is not, is ignored.
    static void TouchDown(int id, Vec2 position);
    static void TouchMove(int id, Vec2 position);
    static void TouchUp(int id, Vec2 position);
    /// The system took the touch away (a call came in): it ends without a release.
    static void TouchCancel(int id);

    static void BeginFrame();
    static void EndFrame();
    static void Reset();
};

}  // namespace engine
