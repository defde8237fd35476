#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

/// A thunder clap when it starts: one of the first two `thunders`, at random, on its
/// object's AudioSource, at a random pitch between 0.9 and 1.1.
class LightningStrike : public engine::Component {
public:
    std::vector<std::string> thunders;  // audio clip paths, at least two
    /// The pitch drawn for the clap. The sound backend plays every clip at its own pitch,
    /// so today this is only recorded.
    float pitch = 1;

protected:
    void Start() override;
};

}  // namespace game
