/*
 * Rewrites a repair button's label every frame from the building that its UIFollow targets: the
 * config row for type and level gives the amounts, and BuildMgr's check picks the colour.
 */
#include "game/buildings/UIFixCost.h"

#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/BuildingBase.h"
#include "game/config/CsvBuildFixConfig.h"
#include "game/config/CsvManager.h"
#include "game/resources/ResourceMgr.h"
#include "game/ui/UIFollow.h"

namespace game {

void UIFixCost::Update() {
    engine::Text* label = Label.Get();
    // The follower is looked for among the children first, then on the button itself.
    const auto* follow = sceneObject().GetComponentInChildren<UIFollow>(true);
    if (!follow) follow = sceneObject().GetComponent<UIFollow>();
    const BuildingBase* building =
        follow ? BuildMgr::GetBuildBaseInParent(follow->TargetFollow.Get()) : nullptr;
    if (!label || !building) return;
    // Taken before the first tint, since later the label may already be in PoorColor.
    if (!m_taken) {
        m_own = label->color;
        m_taken = true;
    }
    const auto* table = CsvHelper::CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildFixConfig>(
        CsvHelper::eCsvType::BuildFixConfig);
    const CsvHelper::BuildFixData* fix =
        table ? table->GetData(building->BuildType, building->curLevel) : nullptr;
    // Entries with a negative resource type are skipped, and a space goes only between entries.
    std::string text;
    if (fix)
        for (const auto& cost : fix->FixCostRes)
            if (cost.resType >= 0)
                text += (text.empty() ? "" : " ") + std::to_string(cost.costNum) +
                        ResourceMgr::GetInstance().GetResName(cost.resType);
    // The text is assigned only when it changes; the colour is set each frame, as the player's
    // resources can change while the cost stays the same.
    if (text != m_shown) label->text = m_shown = text;
    label->color = BuildMgr::GetInstance().CheckResCanFix(building) ? m_own : PoorColor;
}

}  // namespace game
