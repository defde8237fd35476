#pragma once

namespace game {

/// Registers every component kind of the game, with the fields scene authors may set.
/// Called once when a session starts, before the first scene loads.
void RegisterGameComponents();

}  // namespace game
