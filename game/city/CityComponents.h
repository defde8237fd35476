#pragma once

namespace game {

/// The city layer's component kinds, with the fields scene and template files set.
void RegisterCityComponents();

}  // namespace game
