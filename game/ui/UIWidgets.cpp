/*
 * Turns clicks, drags and slider changes into grid events, panel removal or label text, and keeps
 * UI elements placed over world objects. For an event panel, SetBtnInfo stores the cell and event
 * id and calls SetBtnEvent to wire the buttons; a later click looks up the record by that id, runs
 * its events through GridEventMgr and destroys the panel. Listeners registered here hold an
 * engine::Ref, and lists are copied before they run, because a callback or event may destroy the
 * object it came from.
 */
#include "game/ui/UIWidgets.h"

#include "engine/render/Camera.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvUIEventConfig.h"
#include "game/events/GridEventMgr.h"
#include "game/hexmap/HexGrid.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/presentation/CameraMgr.h"
#include "game/presentation/ResolutionMgr.h"
#include "game/presentation/UIClickListener.h"

namespace game {

using CsvHelper::CsvManager;
using CsvHelper::eCsvType;

void UIFollow::Follow(engine::SceneObject& element, const engine::SceneObject& target) {
    const engine::Camera* cam = CameraMgr::GetInstance().mainCam.Get();
    // The manager's camera comes first and the engine's main camera is the fallback; with neither,
    // the element keeps its last position.
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 v = cam->WorldToViewportPoint(target.position());
    element.SetLocalPosition(
        engine::Canvas::ViewportToCanvasLocal(v, ResolutionMgr::GetInstance().UISize));
}

void UIFollow::LateUpdate() {
    if (const engine::SceneObject* target = TargetFollow.Get()) Follow(sceneObject(), *target);
}

int UISingleButton::AddConfirm(ConfirmDelegate cb) {
    // Tokens count up from 1 and are not handed out again after a removal, so an old token cannot
    // remove a later callback.
    m_confirm.emplace_back(++m_nextToken, std::move(cb));
    return m_nextToken;
}

void UISingleButton::RemoveConfirm(int token) {
    std::erase_if(m_confirm, [token](const auto& c) { return c.first == token; });
}

void UISingleButton::OnPointerClick(engine::PointerEventData&) {
    const auto callbacks = m_confirm;  // a callback may add or remove others
    for (const auto& [token, cb] : callbacks)
        if (cb) cb();
    engine::Destroy(&sceneObject());
}

std::string UIPanelLoading::Percent(float value) {
    // In float, as the slider gives it: 0.0105 reads 1.05, not 1.04.
    const long long hundredths = static_cast<long long>(value * 10000.0f);
    // The remainder of a negative number is negative in C++, so llabs keeps a second minus out of
    // the decimals: -1234 becomes -12 and 34.
    const long long whole = hundredths / 100, frac = std::llabs(hundredths % 100);
    std::string out = (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (frac == 0) return out;
    if (frac % 10 == 0) return out + "." + std::to_string(frac / 10);
    return out + (frac < 10 ? ".0" : ".") + std::to_string(frac);
}

void UIPanelLoading::OnvalueChanged(float value) {
    if (engine::Text* label = text.Get()) label->text = "Loading: " + Percent(value) + "%";
}

void UIPanelLoading::Start() {
    if (auto* slider = sceneObject().GetComponentInChildren<engine::Slider>(true))
        slider->onValueChanged.AddListener([self = engine::Ref<UIPanelLoading>(this)](float v) {
            if (UIPanelLoading* p = self.Get()) p->OnvalueChanged(v);
        });
}

void UIBtnEvent::Start() {
    if (auto* button = sceneObject().GetComponent<engine::Button>())
        button->onClick.AddListener([self = engine::Ref<UIBtnEvent>(this)] {
            if (UIBtnEvent* b = self.Get()) b->OnClickBuild();
        });
}

void UIBtnEvent::OnClickBuild() {
    const auto events = clickEvents;  // an event may remove the button
    for (int id : events)
        GridEventMgr::GetInstance().DoEvent({0, 0}, id);
}

namespace {

const CsvHelper::CsvUIEventData* UIEventRecord(int id) {
    // The handlers treat null as nothing to do: they return before running events or destroying
    // the panel.
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvUIEventConfig>(eCsvType::UIEventConfig);
    return table ? table->GetData(id) : nullptr;
}

UIClickListener* ListenerOf(engine::SceneObject& button) {
    // Reusing a listener keeps a second SetBtnInfo call from adding another component to the same
    // button.
    auto* l = button.GetComponent<UIClickListener>();
    return l ? l : button.AddComponent<UIClickListener>();
}

}  // namespace

void UIComponent::SetBtnInfo(engine::Int2 gridPos, int eventId) {
    sceneObject().SetLocalPosition({0, 0, 0});
    sceneObject().SetLocalScale({1, 1, 1});
    HexGrid* cell = Hex_MapMgr::GetInstance().GetGridByGridId(gridPos);
    // Without a cell there is nothing to follow and LateUpdate leaves BtnRoot alone, but the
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
        // An empty slot is skipped without renumbering: if slot 1 is empty, the button in slot 2
        // still runs BtnEvents[2].
        if (!button) continue;
        UIClickListener* l = ListenerOf(*button);
        l->SetRoot(&sceneObject());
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
    // With three buttons but two event lists, a click on the third does nothing and the panel
    // stays open.
    if (!record || btnIndex < 0 || btnIndex >= static_cast<int>(record->BtnEvents.size())) return;
    // Everything the loop needs is copied to locals first; once an event has run, this object may
    // be gone and only self can tell.
    const auto events = record->BtnEvents[static_cast<size_t>(btnIndex)];
    const engine::Int2 cell = targetGridPos;
    const engine::Ref<UIComponent> self(this);
    for (int id : events)
        GridEventMgr::GetInstance().DoEvent(cell, id);
    if (UIComponent* c = self.Get()) engine::Destroy(&c->sceneObject());
}

void UIComponent::OnClickRefuse() {
    const CsvHelper::CsvUIEventData* record = UIEventRecord(uiEventId);
    if (!record) return;
    // All refuse buttons share this one list, so no index is needed; the copies serve the same
    // purpose as in OnClickConfirm.
    const auto events = record->FailEvents;
    const engine::Int2 cell = targetGridPos;
    const engine::Ref<UIComponent> self(this);
    for (int id : events)
        GridEventMgr::GetInstance().DoEvent(cell, id);
    if (UIComponent* c = self.Get()) engine::Destroy(&c->sceneObject());
}

void UIComponent::OnDragComplete() {
    // Finishing a drag only removes the panel; neither BtnEvents nor FailEvents run from here.
    engine::Destroy(&sceneObject());
}

void UIComponent::LateUpdate() {
    engine::SceneObject* root = BtnRoot.Get();
    const engine::SceneObject* target = targetTrans.Get();
    // Only the button root moves over the cell, while the panel object keeps the position
    // SetBtnInfo gave it.
    if (root && target) UIFollow::Follow(*root, *target);
}

}  // namespace game
