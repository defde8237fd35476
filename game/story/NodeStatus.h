#pragma once

namespace game {

/// Where a story node stands: entered by AddPlayNode, finished by OnFinish.
enum class NodeStatus : int { notEnter = 0, Enter = 1, Exit = 2 };

}  // namespace game
