/*
 * Checks the goal table of the current package. It runs the game's own table load while a log
 * subscription turns warnings and errors into reports with line numbers, then walks the loaded
 * goals beside the raw rows to find each goal's line. The ids a goal names go to the checker as
 * references. A table that is not found ends the check quietly; one that cannot be read or loaded
 * ends it with an error.
 */
#include "app/ContentChecker.h"
#include "engine/assets/Package.h"
#include "engine/core/Log.h"
#include "game/config/CsvGoalConfig.h"
#include "game/config/Encoding.h"

namespace app {

void CheckGoalTable(ContentChecker& c) {
    using Kind = ContentChecker::RefKind;
    const engine::Package* package = engine::Package::Current();
    if (!package) return;
    static constexpr std::string_view kCsv[] = {".csv"};
    const auto found = package->Find(CsvHelper::CsvGoalConfig::kPath, kCsv);
    if (found.fault != engine::Package::Fault::None) return;  // the goal line is optional
    const std::string file = found.file.lexically_relative(package->Root()).generic_string();
    auto bytes = engine::ReadFileBytes(found.file);
    if (!bytes) {
        c.Report(file, 0, true, "cannot read the file");
        return;
    }
    CsvHelper::CsvGoalConfig table;
    // Bound before the load, because the log handler asks this reader for its current line while
    // Load is still running.
    CsvHelper::CsvEx& csv = table.m_csv;
    const int token = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Info) return;
        c.Report(file, csv.CurrentLine(), m.level != engine::LogLevel::Warning, m.text);
    });
    const bool loaded = table.Load(std::move(*bytes), CsvHelper::kDefaultEncoding);
    engine::Log::Unsubscribe(token);
    if (!loaded) {
        c.Report(file, csv.FailLine(), true, "the table does not load");
        return;
    }
    // Rows kept, in order; a duplicate index was reported and left out by the load.
    size_t kept = 0;
    for (int row = 0; row < csv.GetRows() && kept < table.m_rows.size(); ++row) {
        const CsvHelper::GoalData& goal = table.m_rows[kept];
        // `row` walks the raw rows and `kept` the loaded goals, so a raw row with another index
        // was left out. Raw indexes 1, 2, 2, 3 load as 1, 2, 3: the second 2 meets goal 3 and is
        // skipped, then 3 matches.
        if (csv.GetIntData(row, 0) != goal.Index) continue;
        const int line = csv.m_dt.Line(row);
        const auto ref = [&](Kind kind, int id, const char* where) {
            c.Reference({kind, id, 0, {}, file, line, where});
        };
        if (goal.TalkId != 0) ref(Kind::TalkId, goal.TalkId, "TalkId");
        if (goal.TalkId == 0 && kept == 0)
            c.Report(file, line, false,
                     "TalkId: 0 shows a goal after the one above, and the first row has none; "
                     "it is never shown");
        for (const auto& [type, amount] : goal.Reward)
            ref(Kind::ResourceType, type, "Reward");
        for (int id : goal.DoneEvents)
            ref(Kind::GridEvent, id, "DoneEvents");
        if (goal.Text.empty()) c.Report(file, line, false, "Text: empty; the goal line is blank");
        ++kept;
    }
}

}  // namespace app
