#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/config/CsvExWrapper.h"
#include "game/config/CsvRecordMap.h"

namespace CsvHelper {

/// One step of a guide dialogue.
struct TalkStepData {
    int TalkId = 0;
    int StepIndex = 0;  // 1, 2, 3, ...
    int ActorId = 0;
    int LayerIndex = 0;
    std::string ResPath;         // portrait image
    std::string NameTagResPath;  // name-tag image
    engine::Vec3 position;       // target of a move step
    float duration = 0;          // seconds
    float nextStepDelay = 0;     // seconds
    std::string TalkContent;     // empty makes the step a move step
    std::string AudioPath;
};

/// Guide dialogues: talk id -> step index -> step.
class CsvTalkConfig : public CsvExWrapper {
public:
    enum eCsvTalk {
        TalkId = 0,
        StepIndex = 1,
        ActorId = 2,
        LayerIndex = 3,
        ResPath = 4,
        NameTagResPath = 5,
        Move = 6,
        TalkContent = 7,
        AudioPath = 8,
    };

    static std::unique_ptr<CsvTalkConfig> CreateCsv() { return std::make_unique<CsvTalkConfig>(); }

    void _Load() override;
    const TalkStepData* GetData(int talkdId, int stepIndex) const {
        const auto* steps = m_dicData.Find(talkdId);
        return steps ? steps->Find(stepIndex) : nullptr;
    }

    CsvRecordMap<int, CsvRecordMap<int, TalkStepData>> m_dicData;
};

}  // namespace CsvHelper
