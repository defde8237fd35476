#pragma once

#include "engine/scene/Object.h"
#include "game/config/TableHold.h"
#include "game/hexmap/ActorBase.h"

namespace CsvHelper {
struct CsvGridItemData;
}  // namespace CsvHelper

namespace game {

/// A one-cell pick-up that grid events put on a cell. A tap on the cell picks it up: a pick
/// animation carries it away and its events fire after their delays.
class GridItemBase : public ActorBase {
public:
    bool Picking() const { return picking; }
    const CsvHelper::CsvGridItemData* Config() const { return config; }

    /// `hold` keeps the record's table alive as long as the item.
    void SetConfig(const CsvHelper::CsvGridItemData* cfg, CsvHelper::TableHold hold) {
        config = cfg;
        configHold = std::move(hold);
    }
    void SetGridPos(engine::Int2 gridPos);
    /// Puts the item on its cell centre.
    void OnGridPosChanged();
    /// Once only: starts the delayed events and the pick animation.
    void Pick();
    /// The pick animation ended: off the map, then gone.
    void OnPickComplete();
    /// Destroys the pick animation, which carries the item's own object, or else the item.
    void OnRemove() override;

private:
    bool picking = false;
    engine::Ref<engine::SceneObject> goAnim;
    const CsvHelper::CsvGridItemData* config = nullptr;  // owned by the item table
    CsvHelper::TableHold configHold;
};

}  // namespace game
