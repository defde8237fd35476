/*
 * Loads guide dialogues into a two-level map, talk id and then step index, so the rows of one talk
 * need not stand together.
 */
#include "game/config/CsvTalkConfig.h"

#include "engine/core/Log.h"

namespace CsvHelper {

void CsvTalkConfig::_Load() {
    ForEachRow([this](int row) {
        TalkStepData d;
        d.TalkId = m_csv.GetIntData(row, TalkId);
        d.StepIndex = m_csv.GetIntData(row, StepIndex);
        d.ActorId = m_csv.GetIntData(row, ActorId);
        d.LayerIndex = m_csv.GetIntData(row, LayerIndex);
        d.ResPath = m_csv.GetData(row, ResPath);
        d.NameTagResPath = m_csv.GetData(row, NameTagResPath);
        // Times are in milliseconds: 300|-50|1500|200 gives position (300, -50, 0), a duration of
        // 1.5 s and a delay of 0.2 s. Any other count leaves all three at zero.
        const std::vector<int> move = m_csv.GetIntArrData(row, Move, '|');
        if (move.size() == 4) {
            d.position = {static_cast<float>(move[0]), static_cast<float>(move[1]), 0};
            d.duration = static_cast<float>(move[2]) / 1000.0f;
            d.nextStepDelay = static_cast<float>(move[3]) / 1000.0f;
        } else if (!move.empty() && m_csv.HasNoteSink()) {
            m_csv.Note(
                "column 6: a move needs exactly four integers x|y|duration|delay; it is ignored");
        }
        d.TalkContent = m_csv.GetData(row, TalkContent);
        d.AudioPath = m_csv.GetData(row, AudioPath);
        auto* steps = m_dicData.Find(d.TalkId);
        // The first row of a talk creates its inner map; later rows find it and add their step.
        if (steps == nullptr) steps = m_dicData.TryAdd(d.TalkId, {});
        const int step = d.StepIndex;
        if (!steps->TryAdd(step, std::move(d)))
            engine::Log::Error("聊天表存在重复的步骤, 第[" + std::to_string(row) + "]条配置");
    });
}

}  // namespace CsvHelper
