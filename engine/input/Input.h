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

/// Keyboard and mouse state of the current frame. The window (or the headless runner)
/// feeds events; the frame loop calls BeginFrame before Update and EndFrame after it.
class Input {
public:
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
    static Int2 screenSize();

    // Feeding.
    static void SetScreenSize(Int2 size);
    static void KeyEvent(KeyCode key, bool down);
    /// The key goes down in the next frame and up in the one after.
    static void QueueKeyTap(KeyCode key);
    static void MouseButtonEvent(int button, bool down);
    static void MouseMove(Vec2 position);

    static void BeginFrame();
    static void EndFrame();
    static void Reset();
};

}  // namespace engine
