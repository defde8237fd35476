/*
 * Turns game time into waiting resources for the building on the same object and shows them in a
 * bubble until they are collected. Each Update asks Entries for the current table row and lets
 * Step advance one clock per entry; when something was made, or waits without a bubble, ShowBubble
 * creates or refreshes it. Collect moves the waiting amounts to the player, Take moves them
 * between buildings. Damage resets the clocks but keeps what already waits.
 */
#include "game/buildings/BuildingProduce.h"

#include <cmath>

#include "engine/assets/Package.h"
#include "engine/assets/Templates.h"
#include "engine/core/Time.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/BuildMgr.h"
#include "game/buildings/BuildingBase.h"
#include "game/buildings/UIProduceBubble.h"
#include "game/config/CsvBuildBaseConfig.h"
#include "game/config/CsvBuildResProduceConfig.h"
#include "game/config/CsvManager.h"
#include "game/resources/ResourceMgr.h"
#include "game/ui/GoalMgr.h"
#include "game/ui/UIFollow.h"
#include "game/ui/UIMgr.h"

namespace game {

using CsvHelper::ResProductData;

namespace {

// A zero or negative duration would fill the store in a single step; a NaN duration fails these
// comparisons too.
bool Makes(const ResProductData& e) {
    return e.resId >= 0 && e.count > 0 && e.duration > 0 && std::isfinite(e.duration) &&
           e.duration < 1e30f;
}

bool TemplateExists(const std::string& path) {
    static constexpr std::string_view kJson[] = {".json"};
    const engine::Package* package = engine::Package::Current();
    return package && package->Find(path, kJson).fault == engine::Package::Fault::None;
}

}  // namespace

bool BuildingProduce::Step(const std::vector<ResProductData>& entries, std::vector<float>& elapsed,
                           std::map<int, int>& ready, float seconds) {
    elapsed.resize(entries.size(), 0.0f);
    bool changed = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ResProductData& e = entries[i];
        if (!Makes(e)) continue;
        // The cap of a resource: kRounds rounds of every entry making it (a few entries).
        int limit = 0;
        // Entries making the same resource share one cap: counts of 5 and 2 give (5 + 2) * 3 = 21.
        for (const ResProductData& other : entries)
            if (Makes(other) && other.resId == e.resId) limit += other.count * kRounds;
        const auto held = ready.find(e.resId);
        int amount = held == ready.end() ? 0 : held->second;
        // Take can push the amount past the limit; it is then left as it is, and nothing is added
        // until a collect.
        if (amount >= limit) {
            elapsed[i] = 0;  // a full store waits a whole round after a collect
            continue;
        }
        elapsed[i] += seconds;
        if (elapsed[i] < e.duration) continue;
        // With count 5, duration 10 and limit 15, a step of 25 seconds makes two rounds, 10 units,
        // and keeps 5 seconds. Twelve seconds later the clock holds 17: one more round reaches 15,
        // and the remaining time is dropped.
        while (elapsed[i] >= e.duration && amount < limit) {
            elapsed[i] -= e.duration;
            amount = std::min(limit, amount + e.count);
        }
        if (amount >= limit) elapsed[i] = 0;
        ready[e.resId] = amount;
        changed = true;
    }
    return changed;
}

BuildingBase* BuildingProduce::Owner() {
    if (!m_owner) m_owner = sceneObject().GetComponent<BuildingBase>();
    return m_owner.Get();
}

const std::vector<ResProductData>* BuildingProduce::Entries() {
    const BuildingBase* b = Owner();
    if (!b || b->isPreBuild || b->IsDamaged || !b->m_BaseData || !b->m_BaseData->ProductRes)
        return nullptr;
    // Tables do not change while the game runs: the row is looked up once per type and level.
    if (b->BuildType == m_type && b->curLevel == m_level) return m_entries;
    // Remembered even when the lookup finds no row, so a building that makes nothing does not
    // search the table every frame.
    m_type = b->BuildType;
    m_level = b->curLevel;
    m_elapsed.clear();  // another level, another table row
    const auto* table =
        CsvHelper::CsvManager::GetInstance().GetCsv<CsvHelper::CsvBuildResProduceConfig>(
            CsvHelper::eCsvType::BuildResProduceConfig);
    const CsvHelper::CsvBuildResProduceData* group = table ? table->GetData(b->BuildType) : nullptr;
    m_entries = group ? group->GetDataByLevel(b->curLevel) : nullptr;
    m_entriesHold =
        CsvHelper::CsvManager::GetInstance().Hold(CsvHelper::eCsvType::BuildResProduceConfig);
    return m_entries;
}

void BuildingProduce::Update() {
    const auto* entries = Entries();
    if (!entries) {
        m_elapsed.clear();  // a repaired building starts its rounds afresh
        return;
    }
    // The second test covers goods that wait without a bubble, for instance when ShowBubble found
    // no panel root and gave up; it is tried again next frame.
    if (Step(*entries, m_elapsed, m_ready, engine::Time::deltaTime()) ||
        (!m_ready.empty() && !m_bubble))
        ShowBubble();
}

// Amounts are added without a cap, so a merge loses nothing.
void BuildingProduce::Take(BuildingProduce& other) {
    for (const auto& [type, amount] : other.m_ready)
        m_ready[type] += amount;
    other.m_ready.clear();
    other.RemoveBubble();
    if (!m_ready.empty()) ShowBubble();
}

bool BuildingProduce::Collect() {
    if (m_ready.empty()) return false;
    // The stock is taken out before AddRes runs, so a second Collect meanwhile finds nothing and
    // cannot pay twice. The clear is needed because a moved-from map has unspecified contents.
    const std::map<int, int> collected = std::move(m_ready);
    m_ready.clear();
    for (const auto& [type, amount] : collected)
        ResourceMgr::GetInstance().AddRes(type, amount);
    // The flight is started on the bubble itself, so it must come before RemoveBubble.
    if (const UIProduceBubble* bubble =
            m_bubble ? m_bubble->GetComponentInChildren<UIProduceBubble>(true) : nullptr)
        bubble->FlyToCounters(collected);
    RemoveBubble();
    GoalMgr::GetInstance().Report(GoalMgr::Kind::Collect);
    return true;
}

void BuildingProduce::ShowBubble() {
    if (m_ready.empty()) {
        RemoveBubble();
        return;
    }
    BuildingBase* b = Owner();
    engine::SceneObject* root = UIMgr::GetInstance().PanelRoot.Get();
    if (!b || !root) return;
    engine::SceneObject* bubble = m_bubble.Get();
    if (!bubble) {
        bubble = TemplateExists(kBubble) ? engine::Templates::Instantiate(kBubble, root) : nullptr;
        if (!bubble) {
            // A package without the template still gets a bubble to tap.
            bubble = engine::SceneObject::Create("Bubble", root);
            bubble->AddComponent<engine::RectTransform>()->sizeDelta = {64, 64};
            bubble->AddComponent<engine::Image>();
        }
        bubble->SetName("Produce_" + std::to_string(b->UID));
        bubble->SetAsFirstSibling();  // under every panel and the guide's dialogue
        m_bubble = bubble;
        auto* follow = bubble->GetComponentInChildren<UIFollow>(true);
        if (!follow) follow = bubble->AddComponent<UIFollow>();
        engine::SceneObject* model = b->buildGo.Get();
        engine::SceneObject* top = model ? model->Find("Root") : nullptr;
        follow->TargetFollow = top ? top : &b->sceneObject();
        UIFollow::Follow(*bubble, *follow->TargetFollow);
    }
    auto* view = bubble->GetComponentInChildren<UIProduceBubble>(true);
    if (!view) view = bubble->AddComponent<UIProduceBubble>();
    view->Producer = this;
    view->Show(m_ready);
}

void BuildingProduce::RemoveBubble() {
    if (engine::SceneObject* bubble = m_bubble.Get()) engine::Destroy(bubble);
    m_bubble = nullptr;
}

// The bubble hangs under the panel root, not under the building, so it would stay behind without
// this.
void BuildingProduce::OnDestroy() {
    RemoveBubble();
}

}  // namespace game
