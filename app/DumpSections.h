#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/json/Node.h"

namespace app {

/// One dump section: its name and a function giving its value.
struct DumpSection {
    std::string name;
    std::function<engine::json::NodePtr()> value;
};

/// True when frames are drawn for real (`--render`), not through the null backend.
bool RendersPixels();
/// False for a section left out of this run's dumps (the render figures without --render).
bool SectionAvailable(const std::string& name);

/// The sections of the subsystems that exist, in the order dumps print them.
const std::vector<DumpSection>& DumpSections();

}  // namespace app
