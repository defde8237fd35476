#pragma once

#include <unordered_map>

#include "engine/scene/Component.h"

namespace game {

/// The scene's way to the city cell editor. Nothing in the game starts it.
class CityEditCell : public engine::Component {
public:
    inline static engine::Ref<CityEditCell> m_cityEidt;
    static CityEditCell* Instatnce() { return m_cityEidt.Get(); }

    int GetGridIdByCoord(int x, int z) const;
    void Init(int xSize, int ySize);
    void UpdateEditCell(bool, const std::unordered_map<int, bool>&,
                        const std::unordered_map<int, bool>&) {}

protected:
    void Awake() override { m_cityEidt = this; }
};

}  // namespace game
