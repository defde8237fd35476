#pragma once

namespace game {

/// Registers the story's component kinds, its graph kinds and every story node kind.
/// Part of RegisterGameComponents; other subsystems register their own node kinds the
/// same way (RegisterEventNode in StoryNodeKinds.h).
void RegisterStoryComponents();

}  // namespace game
