/*
 * Sets up an event panel and carries out the player's answer. SetBtnInfo stores the target and the
 * event id, then SetBtnEvent wires the buttons and the drag part. A click looks up the record by
 * uiEventId at that moment, runs its events at targetGridPos and destroys the panel. While a
 * target object is set, LateUpdate keeps BtnRoot over it.
 */
#include "game/ui/UIComponent.h"

#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvUIEventConfig.h"
#include "game/frame/Link.h"
#include "game/hexmap/GridEventRunner.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/presentation/UIClickListener.h"
#include "game/presentation/UIDragComponent.h"
#include "game/ui/UIFollow.h"

namespace game {

using CsvHelper::CsvManager;
using CsvHelper::eCsvType;

namespace {

const CsvHelper::CsvUIEventData* UIEventRecord(int id) {
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvUIEventConfig>(eCsvType::UIEventConfig);
    return table ? table->GetData(id) : nullptr;
}

// Reuses a listener already on the button, so wiring a panel again does not add a second one.
UIClickListener* ListenerOf(engine::SceneObject& button) {
    auto* l = button.GetComponent<UIClickListener>();
    return l ? l : button.AddComponent<UIClickListener>();
}

}  // namespace

void UIComponent::SetBtnInfo(engine::Int2 gridPos, int eventId) {
    sceneObject().SetLocalPosition({0, 0, 0});
    sceneObject().SetLocalScale({1, 1, 1});
    HexGrid* cell = Hex_MapMgr::GetInstance().GetGridByGridId(gridPos);
    // For a cell that is not found targetTrans is null and the buttons follow nothing, but the
    // events still run at gridPos.
    targetTrans = cell ? &cell->sceneObject() : nullptr;
    targetGridPos = gridPos;
    uiEventId = eventId;
    SetBtnEvent();
}

void UIComponent::SetBtnInfo(engine::Vec3 localPos, int eventId) {
    sceneObject().SetLocalPosition(localPos);
    sceneObject().SetLocalScale({1, 1, 1});
    targetTrans = nullptr;
    // A panel placed by position has no cell of its own, so its events run at (0, 0).
    targetGridPos = {0, 0};
    uiEventId = eventId;
    SetBtnEvent();
}

void UIComponent::SetBtnEvent() {
    const engine::Ref<UIComponent> self(this);
    for (size_t i = 0; i < allBtns.size(); ++i) {
        engine::SceneObject* button = allBtns[i].Get();
        if (!button) continue;
        UIClickListener* l = ListenerOf(*button);
        l->SetRoot(&sceneObject());
        // The captured i is the place in allBtns, so an empty slot skipped above does not shift
        // the later buttons: slot 2 still runs BtnEvents[2].
        l->SetCallBack([self, i] {
            if (UIComponent* c = self.Get()) c->OnClickConfirm(static_cast<int>(i));
        });
    }
    for (const auto& ref : BtnRefuses) {
        engine::SceneObject* button = ref.Get();
        if (!button) continue;
        UIClickListener* l = ListenerOf(*button);
        l->SetRoot(&sceneObject());
        l->SetCallBack([self] {
            if (UIComponent* c = self.Get()) c->OnClickRefuse();
        });
    }
    if (UIDragComponent* d = drag.Get()) {
        d->SetRoot(&sceneObject());
        d->SetCallBack([self] {
            if (UIComponent* c = self.Get()) c->OnDragComplete();
        });
    }
}

void UIComponent::OnClickConfirm(int btnIndex) {
    const CsvHelper::CsvUIEventData* record = UIEventRecord(uiEventId);
    // Without a record, or with more buttons than BtnEvents entries, the click runs nothing and
    // the panel stays.
    if (!record || btnIndex < 0 || btnIndex >= static_cast<int>(record->BtnEvents.size())) return;
    // The event list, the cell and a Ref to this panel are taken as locals before the loop,
    // because an event may destroy the panel. From here on no member is read except through the
    // Ref.
    const auto events = record->BtnEvents[static_cast<size_t>(btnIndex)];
    const engine::Int2 cell = targetGridPos;
    const engine::Ref<UIComponent> self(this);
    for (int id : events)
        Link<GridEventRunner>::Get().DoEvent(cell, id);
    if (UIComponent* c = self.Get()) engine::Destroy(&c->sceneObject());
}

// Works like OnClickConfirm, but the refuse buttons share one list, so no index is needed.
void UIComponent::OnClickRefuse() {
    const CsvHelper::CsvUIEventData* record = UIEventRecord(uiEventId);
    if (!record) return;
    const auto events = record->FailEvents;
    const engine::Int2 cell = targetGridPos;
    const engine::Ref<UIComponent> self(this);
    for (int id : events)
        Link<GridEventRunner>::Get().DoEvent(cell, id);
    if (UIComponent* c = self.Get()) engine::Destroy(&c->sceneObject());
}

// Finishing the drag removes the panel without running BtnEvents or FailEvents from here.
void UIComponent::OnDragComplete() {
    engine::Destroy(&sceneObject());
}

void UIComponent::LateUpdate() {
    engine::SceneObject* root = BtnRoot.Get();
    const engine::SceneObject* target = targetTrans.Get();
    if (root && target) UIFollow::Follow(*root, *target);
}

}  // namespace game
