#pragma once

#include "engine/scene/Component.h"

namespace game {

/// A pointing-hand hint: it goes at the first press of the primary pointer anywhere after
/// it appeared (the press that made it, in the same frame, does not count).
class Hand : public engine::Component {
protected:
    void Awake() override;
    void Update() override;

private:
    long long m_madeInFrame = 0;
};

}  // namespace game
