#pragma once

#include "game/config/CellStatus.h"

namespace game {

class HexGrid;

/// Hears the map's cells change their ground: the buildings on them (BuildMgr) play their
/// own clearing.
class GroundStatusListener {
public:
    static constexpr const char* kLinkName = "GroundStatusListener";

    virtual ~GroundStatusListener() = default;
    virtual void OnGridGroundStatusChanged(HexGrid*, CsvHelper::eGroundStatus,
                                           CsvHelper::eGroundStatus) {}
};

}  // namespace game
