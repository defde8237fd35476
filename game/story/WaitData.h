#pragma once

namespace game {

/// How long a wait node waits.
struct WaitData {
    float waitTime = 0;  // seconds
    int progress = 0;    // percentage waited, while the node runs

    int Progress() const { return progress; }
};

}  // namespace game
