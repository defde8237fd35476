/*
 * Declares a story node that keeps its own clock beside the Director it starts: the clock decides
 * when the node ends, and isPlaying stops and starts it together with the Director.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/frame/GameEvent.h"
#include "game/story/StoryBaseNode.h"
#include "game/story/TL_ContinueData.h"
#include "game/story/TimelineData.h"

namespace engine {
class Director;
class SceneObject;
}  // namespace engine

namespace game {

/// Plays a timeline template for `TimelineInfo.Duration` seconds of playing time. A
/// `Timeline_Stop` k pauses it until every id of `ContinueList[k]` has arrived.
class TimelineNode : public StoryBaseNode {
public:
    std::optional<TimelineData> TimelineInfo;
    std::vector<TL_ContinueData> ContinueList;
    engine::Ref<engine::SceneObject> TimelineGo;
    // Seconds counted while isPlaying holds, so pauses are left out; set back to 0 when the node
    // finishes.
    double playingTime = 0;
    bool isPlaying = false;
    engine::Ref<engine::Director> director;
    // Ids still awaited in the present pause; empty when there is nothing to wait for.
    std::vector<std::string> curNeedFinishList;

    void OnEnter() override;
    void UpdateNode(float time) override;
    void OnFinish() override;
    void OnTimelineStop(const std::string& index);
    void OnGlobalEvent(const std::string& eventId);
    void OnTimelineEnd();

protected:
    void Init() override;

private:
    FGEventDelegate<GameEvent::Timeline_Stop> StopListener() {
        return FGEventDelegate<GameEvent::Timeline_Stop>::Of<&TimelineNode::OnTimelineStop>(this);
    }
    FGEventDelegate<GameEvent::Global_Event> GlobalListener() {
        return FGEventDelegate<GameEvent::Global_Event>::Of<&TimelineNode::OnGlobalEvent>(this);
    }
};

}  // namespace game
