#pragma once

#include <string>

namespace game {

/// One choice of an option node; its label for authors.
struct OptionData {
    std::string Description;
};

}  // namespace game
