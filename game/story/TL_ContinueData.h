#pragma once

#include <string>
#include <vector>

namespace game {

/// The event ids that must all arrive before a paused timeline goes on.
struct TL_ContinueData {
    std::vector<std::string> ContinueNeedsEvents;
};

}  // namespace game
