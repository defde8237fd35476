/*
 * Moves the player through the rows of the goal table, one shown at a time. The end of a dialogue
 * shows its row, Report counts matching actions, and Complete pays the reward, runs the row's
 * events and may set a timer that shows the following row. m_current, m_progress and m_done
 * describe the row shown, and RefreshLine writes them to the line on screen. Init has to run
 * first, since it loads the table.
 */
#include "game/ui/GoalMgr.h"

#include <string_view>

#include "engine/assets/Package.h"
#include "engine/assets/Templates.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/config/CsvGoalConfig.h"
#include "game/config/Encoding.h"
#include "game/frame/Link.h"
#include "game/frame/TimerMgr.h"
#include "game/hexmap/GridEventRunner.h"
#include "game/resources/ResourceMgr.h"
#include "game/ui/UIMgr.h"

namespace game {

namespace {

constexpr std::string_view kTableExtensions[] = {".csv"};
constexpr std::string_view kJson[] = {".json"};

bool Exists(std::string_view path, std::span<const std::string_view> extensions) {
    const engine::Package* package = engine::Package::Current();
    return package && package->Find(path, extensions).fault == engine::Package::Fault::None;
}

}  // namespace

GoalMgr::GoalMgr() = default;
GoalMgr::~GoalMgr() = default;

const char* GoalMgr::KindName(Kind kind) {
    // The enum value is the index, so kKinds must keep the order of Kind.
    return CsvHelper::CsvGoalConfig::kKinds[static_cast<int>(kind)];
}

void GoalMgr::Init() {
    m_timer = -1;  // the timer manager's start-up dropped it
    m_table = std::make_unique<CsvHelper::CsvGoalConfig>();
    m_shown.clear();
    m_current = -1;
    m_progress = 0;
    m_done = false;
    m_line = nullptr;
    // Without the file m_table stays empty, so no dialogue finds a goal.
    if (!Exists(CsvHelper::CsvGoalConfig::kPath, kTableExtensions)) return;
    if (auto text =
            engine::Package::Current()->LoadText(CsvHelper::CsvGoalConfig::kPath, kTableExtensions))
        m_table->Load(std::move(*text), CsvHelper::kDefaultEncoding);
}

const CsvHelper::GoalData* GoalMgr::Current() const {
    if (!m_table || m_current < 0 || m_current >= static_cast<int>(m_table->m_rows.size()))
        return nullptr;
    return &m_table->m_rows[static_cast<size_t>(m_current)];
}

void GoalMgr::OnTalkEnd(int talkId) {
    // In the table 0 marks a row that follows the one before it, not a dialogue, so it is never
    // looked up.
    if (!m_table || talkId == 0) return;
    const auto& rows = m_table->m_rows;
    // The first row not yet shown wins, so rows sharing a TalkId come up one by one, a row per
    // dialogue end.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[static_cast<size_t>(i)].TalkId == talkId && !m_shown.count(i)) {
            Show(i);
            return;
        }
}

void GoalMgr::Show(int row) {
    TimerMgr::GetInstance().UnRegisterUpdateEvent(m_timer);
    m_timer = -1;
    m_shown.insert(row);
    m_current = row;
    m_progress = 0;
    m_done = false;
    RefreshLine();
}

void GoalMgr::Report(Kind kind) {
    const CsvHelper::GoalData* goal = Current();
    if (!goal || m_done || goal->Kind != KindName(kind)) return;
    if (++m_progress >= goal->Count) {
        Complete();
        return;
    }
    RefreshLine();
}

void GoalMgr::Complete() {
    // Set before the rewards and events, so a Report they cause no longer counts towards this
    // goal.
    m_done = true;
    RefreshLine();
    // Copies: the events may show another goal.
    const CsvHelper::GoalData goal = *Current();
    const int row = m_current;
    for (const auto& [type, amount] : goal.Reward)
        ResourceMgr::GetInstance().AddRes(type, amount);
    for (int id : goal.DoneEvents)
        Link<GridEventRunner>::Get().DoEvent({0, 0}, id);
    const int next = row + 1;
    // Goes on only to a row with TalkId 0, and only if no event has shown another goal: with
    // TalkIds 5, 0, 7, talk 5 leads to the first two rows and the third waits for talk 7.
    if (m_current != row || next >= static_cast<int>(m_table->m_rows.size()) ||
        m_table->m_rows[static_cast<size_t>(next)].TalkId != 0)
        return;
    m_timer = TimerMgr::GetInstance().RegisterUpdateEvent(kNextDelay, [this, row, next] {
        // Cleared first, because Show unregisters m_timer and this timer is the one running now.
        m_timer = -1;
        if (m_current == row && m_done) Show(next);
    });
}

void GoalMgr::RefreshLine() {
    const CsvHelper::GoalData* goal = Current();
    engine::SceneObject* root = UIMgr::GetInstance().PanelRoot.Get();
    if (!goal || !root) return;
    engine::SceneObject* line = m_line.Get();
    if (!line && Exists(kLine, kJson)) {
        line = engine::Templates::Instantiate(kLine, root);
        if (line) {
            line->SetName("GoalLine");
            m_line = line;
        }
    }
    if (!line) return;
    std::string text = goal->Text;
    if (goal->Count > 1)
        text += " " + std::to_string(m_progress) + "/" + std::to_string(goal->Count);
    if (engine::SceneObject* label = line->Find("Text"))
        if (auto* t = label->GetComponent<engine::Text>()) t->text = text;
    if (engine::SceneObject* tick = line->Find("Tick")) tick->SetActive(m_done);
}

}  // namespace game
