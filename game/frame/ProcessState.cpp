#include "game/frame/ProcessState.h"

#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Random.h"

namespace game {
namespace {
std::vector<std::function<void()>>& Steps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
}  // namespace

void ProcessState::OnReset(std::function<void()> undo) {
    Steps().push_back(std::move(undo));
}

void ProcessState::Reset() {
    // Scenes first: their components may still call managers while being destroyed.
    engine::FrameLoop::Reset();
    engine::Random::Seed(1);
    auto steps = std::move(Steps());
    Steps().clear();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        (*it)();
}

}  // namespace game
