/*
 * Describes the current state of effects, sound, guide dialogue, timeline and story as JSON nodes
 * for a dump. The functions are independent of each other: they look up a manager or a scene
 * object, read its fields and build a new node. Effects and sound yield a container even when
 * there is nothing to tell, while the other three yield null when their object is missing. Inside
 * a section, null likewise marks a part that is absent.
 */
#include "app/StoryDump.h"

#include "app/DumpValue.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"
#include "game/events/TimelineMgr.h"
#include "game/hexmap/ActorBase.h"
#include "game/hexmap/EffectMgr.h"
#include "game/hexmap/GridItemBase.h"
#include "game/story/StoryBaseNode.h"
#include "game/story/StoryGameMgr.h"
#include "game/story/StoryGraph.h"
#include "game/ui/GuideTalkActor.h"
#include "game/ui/GuideTalkController.h"
#include "game/ui/GuideTalkText.h"

namespace app {

using engine::json::Node;
using engine::json::NodePtr;

NodePtr EffectsSection() {
    const NodePtr effects = Node::NewArray();
    for (const auto& [uid, data] : game::EffectMgr::GetInstance().allEffecDic) {
        const NodePtr e = Node::NewTable();
        e->Set("uid", Node::NewInt(uid));
        e->Set("path", Node::NewString(data->path));
        NodePtr carrying = Node::NewNull();
        // The carried actor may be gone while the effect is still listed; carrying then stays
        // null.
        if (const engine::SceneObject* actor = data->actor.Get()) {
            const auto* a = actor->GetComponent<game::ActorBase>();
            carrying = Node::NewTable();
            // An actor without an ActorBase leaves a null, the cast then gives null as well, and
            // the entry reads "building" with the effect's own gridPos.
            carrying->Set(
                "kind",
                Node::NewString(dynamic_cast<const game::GridItemBase*>(a) ? "item" : "building"));
            carrying->Set("pos", DumpCell(a ? a->GridPos : data->gridPos));
        }
        // The cell of the effect itself, which can differ from the position of the actor it
        // carries.
        e->Set("pos", DumpCell(data->cell));
        e->Set("carrying", carrying);
        effects->Add(e);
    }
    return effects;
}

NodePtr SoundSection() {
    const NodePtr sound = Node::NewTable();
    const std::string& music = engine::Audio::music();
    // An empty name means that no music is set and prints as null; loop is written in either case.
    sound->Set("music", music.empty() ? Node::NewNull() : Node::NewString(music));
    sound->Set("loop", Node::NewBool(engine::Audio::musicLoops()));
    const NodePtr effects = Node::NewArray();
    for (const std::string& clip : engine::Audio::TakePlayedEffects())
        effects->Add(Node::NewString(clip));
    sound->Set("effects", effects);
    return sound;
}

NodePtr TalkSection() {
    const game::GuideTalkController* talk = nullptr;
    // Controllers being destroyed are skipped, so a closing dialogue does not hide a new one. If
    // several remain, the last one found is used.
    for (const auto* c : engine::SceneManager::FindObjectsOfType<game::GuideTalkController>())
        if (!c->sceneObject().IsDestroying()) talk = c;
    if (!talk) return Node::NewNull();
    const NodePtr t = Node::NewTable();
    t->Set("talkId", Node::NewInt(talk->TalkId));
    t->Set("step", Node::NewInt(talk->StepIndex));
    const game::GuideTalkText* text = talk->talkText.Get();
    // The chain is tested link by link: without a text object or label the text prints as "", and
    // without the text object complete is false.
    const engine::Text* label = text ? text->ContextText.Get() : nullptr;
    t->Set("text", Node::NewString(label ? label->ShownPlainText() : ""));
    t->Set("complete", Node::NewBool(text && text->complete()));
    const game::GuideTalkActor* speaker = talk->CurrentActor.Get();
    t->Set("speaker", speaker ? Node::NewInt(speaker->ActorId) : Node::NewNull());
    const engine::Image* tag = speaker ? speaker->NameTag.Get() : nullptr;
    // The tag must exist, be active and have a sprite. Testing these in this order keeps the path
    // below from being read through a null.
    const bool shown = tag && tag->sceneObject().activeSelf() && tag->sprite;
    t->Set("nameTag", shown ? Node::NewString(tag->sprite->path) : Node::NewNull());
    return t;
}

NodePtr TimelineSection() {
    const game::TimelineMgr& mgr = game::TimelineMgr::GetInstance();
    const engine::Director* d = mgr.director.Get();
    if (!d) return Node::NewNull();
    const NodePtr t = Node::NewTable();
    t->Set("id", Node::NewInt(mgr.playingId));
    t->Set("time", DumpNumber(d->time()));
    // Any state other than Paused prints false, so false does not prove that the timeline is
    // running.
    t->Set("paused", Node::NewBool(d->state() == engine::Director::State::Paused));
    t->Set("nextEvent", Node::NewInt(mgr.curEventIndex));
    return t;
}

NodePtr StorySection() {
    const game::StoryGameMgr* mgr = game::StoryGameMgr::instance;
    // The static instance can be unset while a manager is in the scene, so the scene is searched
    // before giving up.
    if (!mgr) mgr = engine::SceneManager::FindObjectOfType<game::StoryGameMgr>(true);
    if (!mgr) return Node::NewNull();
    const NodePtr story = Node::NewTable();
    const game::StoryGraph* graph = mgr->curGraph;
    // A manager without a graph prints a null graph and an empty running list, which differs from
    // the null section of a scene without a manager.
    story->Set("graph", graph ? Node::NewString(graph->path) : Node::NewNull());
    const NodePtr running = Node::NewArray();
    if (graph)
        for (const game::StoryBaseNode* node : graph->runningNodeList)
            running->Add(Node::NewString(node->ToString()));
    story->Set("running", running);
    return story;
}

}  // namespace app
