#include "game/frame/ProcessState.h"

#include <vector>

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
    auto steps = std::move(Steps());
    Steps().clear();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        (*it)();
}

}  // namespace game
