#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// A pointing hand for the guide: its element (pivot at the fingertip) points at cell
/// `From` and, when `To` differs, slides to `To` over `Duration` seconds again and again,
/// over a trail of `Trail` dots (`TrailSprite`) between the two: the drag the guide
/// means. With `To` equal to `From` it bobs over the cell: the cell to tap. `Height` lifts
/// the point above the ground (a cloud floats 2 above it). Its parent must fill the canvas.
class UIGuideHand : public engine::Component {
public:
    engine::Int2 From;
    engine::Int2 To;
    float Duration = 1.4f;
    float Height = 0;
    int Trail = 0;
    std::string TrailSprite;

    /// Canvas position, from the canvas centre, of a point `height` above a cell's ground.
    static engine::Vec2 CellOnCanvas(engine::Int2 cell, float height);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float m_time = 0;
    std::vector<engine::Ref<engine::SceneObject>> m_dots;
    bool m_made = false;
};

}  // namespace game
