/*
 * Runs a story step that lasts as long as a timeline template's Director. Init reads the length
 * from the template's JSON, OnEnter makes the timeline and starts listening, and UpdateNode adds
 * up time until the length is reached. In between, a stop event halts both the Director and the
 * node's own clock, and global events work off a list of awaited ids until it is empty and both go
 * on.
 */
#include "game/story/TimelineNode.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"
#include "game/frame/GameMsgMgr.h"
#include "game/story/StoryGraph.h"

namespace game {
namespace {

// The `duration` of the Director on a template's root, as the Director reads it (1 when
// the file gives none); 0 when the template has no Director.
double DirectorDuration(const engine::TemplateRef& prefab) {
    const engine::Package* package = engine::Package::Current();
    if (!package || prefab.empty()) return 0;
    constexpr std::string_view kJson[] = {".json"};
    const auto found = package->Find(prefab.path, kJson);
    if (found.fault != engine::Package::Fault::None) return 0;
    const auto text = engine::ReadFileBytes(found.file);
    if (!text) return 0;
    engine::json::Parser parser;
    const engine::json::NodePtr root = parser.Load(*text);
    const engine::json::Node* components = root ? root->Find("components") : nullptr;
    if (!components || !components->IsArray()) return 0;
    for (const auto& c : components->AsArray()) {
        std::string kind;
        const engine::json::Node* k = c->Find("kind");
        if (!k || !engine::ReadValue(*k, kind) || kind != "Director") continue;
        double duration = 1;  // a Director's own default
        if (const auto* fields = c->Find("fields"))
            if (const auto* d = fields->Find("duration")) engine::ReadValue(*d, duration);
        return duration;
    }
    return 0;
}

// Accepts a whole decimal integer with spaces or tabs around it and an optional plus: " +2 " gives
// 2, while "2x", an empty text and a number too large for int give false. A minus sign parses too,
// so the caller checks the range.
bool ParseIndex(const std::string& text, int& out) {
    std::size_t b = text.find_first_not_of(" \t");
    std::size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    // std::from_chars takes no leading plus, so it is stepped over here.
    if (text[b] == '+') ++b;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    const auto r = std::from_chars(first, last, out);
    return r.ec == std::errc() && r.ptr == last && first != last;
}

}  // namespace

void TimelineNode::Init() {
    StoryBaseNode::Init();
    if (TimelineInfo) TimelineInfo->Duration = DirectorDuration(TimelineInfo->TimelinePrefab);
}

void TimelineNode::OnEnter() {
    StoryBaseNode::OnEnter();
    GameMsgMgr& bus = GameMsgMgr::GetInstance();
    bus.AddListener<GameEvent::Timeline_Stop>(StopListener());
    bus.AddListener<GameEvent::Global_Event>(GlobalListener());
    curNeedFinishList.clear();
    engine::SceneObject* made = nullptr;
    if (!TimelineInfo)
        engine::Log::Error("TimelineNode " + name + ": no TimelineInfo; it plays nothing");
    else if (curGraph)
        made = curGraph->LoadTimelinePrefab(TimelineInfo->TimelinePrefab);
    TimelineGo = made;
    director = made ? made->GetComponent<engine::Director>() : nullptr;
    isPlaying = true;
}

void TimelineNode::UpdateNode(float time) {
    if (!isPlaying || !TimelineInfo) return;
    playingTime += time;
    // Guards the division; 3 seconds of a 12 second timeline give 25. With Duration 0 the progress
    // stays as it is and the check below ends the node at its first update.
    if (TimelineInfo->Duration > 0)
        TimelineInfo->progress = static_cast<int>(playingTime / TimelineInfo->Duration * 100.0);
    if (playingTime >= TimelineInfo->Duration) OnTimelineEnd();
}

void TimelineNode::OnTimelineStop(const std::string& index) {
    int k = 0;
    if (!ParseIndex(index, k)) {
        engine::Log::Error("Timeline上配置的StopTimeline数据不对 不是整数:" + index);
        return;
    }
    if (k < 0 || k >= static_cast<int>(ContinueList.size())) {
        engine::Log::Error("Timeline上配置的StopTimeline数据超过了Graph上配置的长度:" +
                           std::to_string(k));
        return;
    }
    // A copy, because OnGlobalEvent erases ids from it as they arrive and ContinueList must stay
    // whole for the next entry.
    curNeedFinishList = ContinueList[static_cast<std::size_t>(k)].ContinueNeedsEvents;
    if (engine::Director* d = director.Get()) d->Pause();
    // UpdateNode returns early from now on: with Duration 10 and a pause at 4, 6 seconds of
    // playing remain however long the pause lasts.
    isPlaying = false;
}

void TimelineNode::OnGlobalEvent(const std::string& eventId) {
    const auto it = std::find(curNeedFinishList.begin(), curNeedFinishList.end(), eventId);
    // Takes out one occurrence per event: from {A, B} an A leaves {B} and the pause holds until B
    // comes. An id listed twice has to arrive twice.
    if (it != curNeedFinishList.end()) curNeedFinishList.erase(it);
    if (!curNeedFinishList.empty()) return;
    if (engine::Director* d = director.Get()) d->Resume();
    isPlaying = true;
}

void TimelineNode::OnTimelineEnd() {
    engine::Log::Error("timeline 结束");
    if (engine::SceneObject* go = TimelineGo.Get()) engine::Destroy(go);
    playingTime = 0;
    isPlaying = false;
    if (TimelineInfo) TimelineInfo->progress = 0;
    OnFinish();
}

void TimelineNode::OnFinish() {
    playingTime = 0;
    isPlaying = false;
    GameMsgMgr& bus = GameMsgMgr::GetInstance();
    bus.RemoveListener<GameEvent::Timeline_Stop>(StopListener());
    bus.RemoveListener<GameEvent::Global_Event>(GlobalListener());
    StoryBaseNode::OnFinish();
}

}  // namespace game
