#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "game/frame/GameEvent.h"

namespace game {

/// The on-screen counter of one resource type: "name:amount", kept up to date by the
/// bus's ResChanged.
class SLG_ResItem : public engine::Component {
public:
    int BindResType = 0;
    engine::Ref<engine::Text> ShowText;
    int ResCount = 0;
    std::string ResName;

    void RefreshText();
    void OnResChanged(ResChangedData* data);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool m_listening = false;
};

}  // namespace game
