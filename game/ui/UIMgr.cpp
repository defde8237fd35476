/*
 * Creates the game's panels, event popups, building bars, single buttons and guide talks from
 * templates under PanelRoot, and wires each one to its target and callbacks. Init has to run
 * first, as it finds PanelRoot. Panels opened by path are tracked in OpenedPanelDic so that they
 * open once and can be closed by the same path; the other kinds are not tracked here. Event popups
 * and guide talks lead back to the game by running grid events when they are answered or end.
 */
#include "game/ui/UIMgr.h"

#include "engine/assets/Package.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/config/CsvManager.h"
#include "game/config/CsvPanelEventCfg.h"
#include "game/config/CsvTalkEventConfig.h"
#include "game/config/CsvUIEventConfig.h"
#include "game/frame/Link.h"
#include "game/hexmap/GridEventRunner.h"
#include "game/ui/CommonBuildingUI.h"
#include "game/ui/GoalMgr.h"
#include "game/ui/GuideTalkController.h"
#include "game/ui/UIComponent.h"
#include "game/ui/UIFollow.h"

namespace game {

using CsvHelper::CsvManager;
using CsvHelper::eCsvType;
namespace {

// Asks the current package for the path as a .json entry; with no package loaded the answer is no.
bool TemplateExists(const std::string& path) {
    static constexpr std::string_view kJson[] = {".json"};
    const engine::Package* package = engine::Package::Current();
    return package && package->Find(path, kJson).fault == engine::Package::Fault::None;
}

}  // namespace

void UIMgr::Init() {
    OpenedPanelDic.clear();
    PanelRoot = engine::SceneManager::Find("UIRoot/PanelRoot");
}

engine::SceneObject* UIMgr::Create(const std::string& path) {
    return engine::Templates::Instantiate(path, PanelRoot.Get());
}

void UIMgr::LoadPanel(int eventId) {
    const auto* table =
        CsvManager::GetInstance().GetCsv<CsvHelper::CsvPanelEventCfg>(eCsvType::PanelEventCfg);
    const CsvHelper::CsvPanelEventData* data = table ? table->GetData(eventId) : nullptr;
    if (!data) {
        engine::Log::Error("执行界面事件失败,配置未找到:" + std::to_string(eventId));
        return;
    }
    // Type 0 opens and type 1 closes; another value does nothing.
    if (data->EventType == 0) OpenPanel(data->ResPath);
    if (data->EventType == 1) ClosePanel(data->ResPath);
}

bool UIMgr::IsPanelOpen(const std::string& path) const {
    for (const auto& [key, panel] : OpenedPanelDic)
        if (key == path) return true;
    return false;
}

void UIMgr::OpenPanel(const std::string& path) {
    if (IsPanelOpen(path)) return;
    // A missing template is caught before Create and reported below. Nothing is recorded then, so
    // a later event can try the same path again.
    engine::SceneObject* panel = TemplateExists(path) ? Create(path) : nullptr;
    if (!panel) {
        engine::Log::Error("执行界面事件失败, 资源未找到:" + path);
        return;
    }
    OpenedPanelDic.emplace_back(path, panel);
}

void UIMgr::ClosePanel(const std::string& path) {
    for (auto it = OpenedPanelDic.begin(); it != OpenedPanelDic.end(); ++it) {
        if (it->first != path) continue;
        engine::SceneObject* panel = it->second.Get();
        // A panel already being destroyed is not destroyed a second time.
        if (!panel || panel->IsDestroying()) return;
        // Erasing invalidates the iterator and the entry, which is why the panel pointer was taken
        // beforehand and the loop is left right after.
        OpenedPanelDic.erase(it);
        engine::Destroy(panel);
        return;
    }
}

void UIMgr::LoadEventUI(const CsvHelper::CsvUIEventData& eventData, engine::Int2 gridPos) {
    engine::SceneObject* copy = Create(eventData.ResPath);
    UIComponent* panel = copy ? copy->GetComponent<UIComponent>() : nullptr;
    if (!panel) return;
    // IgnoreGridPos picks the overload that takes a position: the panel sits at the local origin,
    // follows no cell, and its events run at (0, 0) instead of gridPos.
    if (eventData.IgnoreGridPos)
        panel->SetBtnInfo(engine::Vec3{0, 0, 0}, eventData.Index);
    else
        panel->SetBtnInfo(gridPos, eventData.Index);
}

// The position only places the panel; its events still run at cell (0, 0).
void UIMgr::LoadEventUI(const CsvHelper::CsvUIEventData& eventData, engine::Vec3 localPos) {
    engine::SceneObject* copy = Create(eventData.ResPath);
    UIComponent* panel = copy ? copy->GetComponent<UIComponent>() : nullptr;
    if (!panel) return;
    panel->SetBtnInfo(localPos, eventData.Index);
}

CommonBuildingUI* UIMgr::LoadBuildComfirmUI(engine::SceneObject* root,
                                            std::function<void(bool)> confirmCallBack) {
    engine::SceneObject* copy = Create("UIPrefab/Building_Btn_Build");
    CommonBuildingUI* bar = copy ? copy->GetComponentInChildren<CommonBuildingUI>(true) : nullptr;
    if (!bar) return nullptr;
    // The bar takes two callbacks while the caller gives one, so the first passes true and the
    // second false. Each holds its own copy of confirmCallBack, which may be empty.
    bar->SetBtnInfo(
        root,
        [confirmCallBack] {
            if (confirmCallBack) confirmCallBack(true);
        },
        [confirmCallBack] {
            if (confirmCallBack) confirmCallBack(false);
        });
    return bar;
}

engine::SceneObject* UIMgr::LoadSingleBtn(const std::string& res, engine::SceneObject* target,
                                          UISingleButton::ConfirmDelegate confirmCallBack) {
    engine::SceneObject* copy = Create(res);
    if (!copy) return nullptr;
    // The button and the follower are both optional: a template lacking either is still returned,
    // and the callback or target meant for it goes unused.
    if (auto* button = copy->GetComponentInChildren<UISingleButton>(true))
        button->AddConfirm(std::move(confirmCallBack));
    if (auto* follow = copy->GetComponentInChildren<UIFollow>(true)) follow->TargetFollow = target;
    return copy;
}

void UIMgr::LoadGuideTalk(engine::Int2 gridPos, int talkId,
                          const CsvHelper::TalkEventData& eventData) {
    engine::SceneObject* copy = Create("UIPrefab/Talk_HexGame/GuideTalk");
    GuideTalkController* talk =
        copy ? copy->GetComponentInChildren<GuideTalkController>(true) : nullptr;
    if (!talk) {
        engine::Log::Error("引导对话模板没有GuideTalkController: UIPrefab/Talk_HexGame/GuideTalk");
        return;
    }
    // The end events are copied because they run when the talk ends, long after this call, when
    // the eventData reference may no longer be valid.
    const std::vector<int> endEvents = eventData.EndEvents;
    // When the talk ends, its end events run in table order at gridPos, and only then is GoalMgr
    // told, so the goals see the state those events left.
    talk->AddEndAnimationComplete([gridPos, endEvents, talkId] {
        for (int id : endEvents)
            Link<GridEventRunner>::Get().DoEvent(gridPos, id);
        GoalMgr::GetInstance().OnTalkEnd(talkId);
    });
    // This only stores the id, and the listener is already in place by then.
    talk->SetTalkId(talkId);
}

}  // namespace game
