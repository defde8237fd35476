#pragma once

namespace game {

/// Device performance classes. Android figures come from the platform's device figures,
/// iOS ones from the model text; any other platform is none of the three. The classes
/// overlap at their edges: callers test them in their own order.
class TWUtil {
public:
    static bool IsLowProfileDevice();
    static bool IsMediumProfileDevice();
    static bool IsHighProfileDevice();
};

}  // namespace game
