#pragma once

namespace engine {

/// The analytics SDK seam. The desktop build sends nothing anywhere: it only records that
/// the SDK was initialised, and how often, so a caller's once-only rule can be checked.
class AnalyticsSdk {
public:
    /// Initialises the SDK without callbacks.
    static void Init();
    static bool IsInitialized();
    static int InitCount();
    static void Reset();
};

}  // namespace engine
