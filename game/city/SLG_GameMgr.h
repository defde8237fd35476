#pragma once

namespace game {

/// The city layer's manager: its own lazy singleton.
class SLG_GameMgr {
public:
    static SLG_GameMgr& GetInstance();
    /// Layout editing: every building can be dragged, registration marks no cells.
    bool isEditorMode = false;
};

}  // namespace game
