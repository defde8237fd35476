#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/frame/BaseSingleton.h"
#include "game/ui/UISingleButton.h"

namespace engine {
class SceneObject;
}
namespace CsvHelper {
struct CsvUIEventData;
struct TalkEventData;
}  // namespace CsvHelper

namespace game {

class CommonBuildingUI;

/// The hex game's UI under "UIRoot/PanelRoot": named panels, event panels, the
/// build-confirmation bar and single floating buttons.
class UIMgr : public game::BaseSingleton<UIMgr> {
public:
    engine::Ref<engine::SceneObject> PanelRoot;
    /// Open named panels by resource path, in opening order. An entry stays while its
    /// panel is destroyed by other means, as the game expects.
    std::vector<std::pair<std::string, engine::Ref<engine::SceneObject>>> OpenedPanelDic;

    void Init() override;
    void LoadPanel(int eventId);
    void OpenPanel(const std::string& path);
    void ClosePanel(const std::string& path);
    void LoadEventUI(const CsvHelper::CsvUIEventData& eventData, engine::Int2 gridPos);
    void LoadEventUI(const CsvHelper::CsvUIEventData& eventData, engine::Vec3 localPos);
    /// The bar over `root`; null when its template is missing.
    CommonBuildingUI* LoadBuildComfirmUI(engine::SceneObject* root,
                                         std::function<void(bool)> confirmCallBack);
    engine::SceneObject* LoadSingleBtn(const std::string& res, engine::SceneObject* target,
                                       UISingleButton::ConfirmDelegate confirmCallBack);

    /// The guide dialogue of `talkId`; its end runs the record's EndEvents at `gridPos`.
    void LoadGuideTalk(engine::Int2 gridPos, int talkId, const CsvHelper::TalkEventData& eventData);

    bool IsPanelOpen(const std::string& path) const;

private:
    friend class game::BaseSingleton<UIMgr>;
    UIMgr() = default;

    engine::SceneObject* Create(const std::string& path);
};

}  // namespace game
