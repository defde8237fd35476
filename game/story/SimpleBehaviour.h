#pragma once

#include <string>

namespace game {

/// The run-time copy of a SimpleClip.
struct SimpleBehaviour {
    std::string message;

    void ProcessFrame() const;
};

}  // namespace game
