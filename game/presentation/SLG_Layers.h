#pragma once

namespace game {

/// Scene layers of the hex game; the package's layer table must hold these numbers.
enum SLG_Layers : int {
    SLG_Building = 18,     // placed building models
    SLG_Grid = 19,         // cell ground models
    SLG_PreBuilding = 20,  // the preview building's model
};

}  // namespace game
