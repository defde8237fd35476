#pragma once

#include <string>

#include "engine/anim/Tween.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/core/SharedName.h"
#include "engine/scene/Component.h"
#include "game/config/CellStatus.h"
#include "game/config/TableHold.h"

namespace CsvHelper {
struct CsvMapData;
struct CsvGridData;
}  // namespace CsvHelper

namespace game {

/// One cell of the hex map, built from a map table row: its ground (clean, half or fully
/// dirty) and its cloud cover, each drawn by a model of the cell type's resource row.
class HexGrid : public engine::Component {
public:
    using eGroundStatus = CsvHelper::eGroundStatus;
    using eCloudStatus = CsvHelper::eCloudStatus;

    /// Set-up from a map row: position, ground offset, states, models.
    void InitFromGridData(const CsvHelper::CsvMapData& mapData);
    /// Snaps GridPos to the lattice point nearest the cell's world position (authoring).
    void NormalizeGridPos();
    /// Moves the cell onto its lattice centre and draws a new ground offset.
    void OnGridPosChanged();
    void LoadResource();
    void ReloadGround();
    void ReloadCloud();

    eCloudStatus GetCloudStatus() const { return CloudStatus; }
    eGroundStatus GetGroundStatus() const { return GroundStatus; }
    float GetGroundOffset() const { return GroundOffset; }
    /// The cell type's resource row, or null when the grid resource table has none.
    const CsvHelper::CsvGridData* ResourceRow() const;
    /// Where the cloud carrier sits relative to the cell: on the camera's line of sight
    /// through the cell centre, CloudHeight above the ground.
    engine::Vec3 CalcCloudLocalPos() const;
    /// A short nudge of the cloud along `direction` and back; restarts a running one.
    void PlayShakeCloud(engine::Vec3 direction);
    /// Dirtier ground shows at once; cleaner ground plays the wash or clear animation first.
    void ChangeGroundStatus(int targetStatus);
    /// NoMask is final: a cleared cell never gets its cloud back.
    void ChangeCloudStatus(int targetStatus);
    /// The cloud is gone: statistics, then the player marker comes over.
    void OnMaskClear();
    /// Plays the template's timeline on the cell, keeping the old ground model until it
    /// stops; without a template the new model shows at once.
    void PlayGroundDirtyAnimation(const engine::TemplateRef& animation);
    /// The animation's timeline stopped: its object goes and the new model shows.
    void OnGroundTimelineEnd(engine::SceneObject* player);

    engine::Int2 GridPos;
    int GridType = 0;
    eCloudStatus CloudStatus = eCloudStatus::FullMask;
    eGroundStatus GroundStatus = eGroundStatus::Normal;
    const CsvHelper::CsvMapData* ConfigData = nullptr;  // owned by the map table
    CsvHelper::TableHold m_configHold;                  // which lives while the cell does
    engine::Ref<engine::SceneObject> GroundGo;
    engine::SharedName curGroundRes;  // the row's path, held once for every cell
    engine::Ref<engine::SceneObject> CloudRoot;
    engine::Ref<engine::SceneObject> CloudGo;
    engine::SharedName curCloudRes;
    float GroundOffset = 0;
    float randomMax = 12;
    float randomFactor = 2;
    float CloudHeight = 2;
    bool PlayingAnimation = false;
    engine::Tween shakeSeq;

private:
    // Ends the animation when the copy's timeline player stops.
    void WatchTimeline(engine::SceneObject* copy);
    // The ground offset for a draw v in [0, randomMax].
    float OffsetForDraw(float v) const;
};

}  // namespace game
