/*
 * Hosts the running story graph and gives its nodes a video surface and instantiated templates.
 * Start prepares the shared render texture and publishes the manager as instance before it starts
 * the graph, because nodes reach the manager through that pointer while they are being entered.
 * Update then ticks the graph. The ends of videos and timelines come back as callbacks and leave
 * as messages, so the manager need not know which node is waiting.
 */
#include "game/story/StoryGameMgr.h"

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graph/GraphLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"
#include "engine/ui/Graphic.h"
#include "engine/video/VideoPlayer.h"
#include "game/frame/GameMsgMgr.h"
#include "game/story/StoryGraph.h"
#include "game/story/SwitchGameMgr.h"
#include "game/story/VideoData.h"

namespace game {
namespace {

// The clip's name: the last part of its resource path.
std::string ClipName(const std::string& clip) {
    // "Video/Intro" gives "Intro"; a path without a slash is returned whole, and one that ends in
    // a slash gives an empty name.
    const auto slash = clip.rfind('/');
    return slash == std::string::npos ? clip : clip.substr(slash + 1);
}

engine::RawImage* VideoImageOf(engine::SceneObject* o) {
    return o ? o->GetComponent<engine::RawImage>() : nullptr;
}

}  // namespace

// A graph named in the scene is there as the scene is, as one set in an editor would be.
void StoryGameMgr::Awake() {
    // A graph that is already set wins over the path. A failed load or a graph of another type
    // leaves null, and Start then tries again.
    if (!curGraph && !curGraphPath.empty())
        curGraph = dynamic_cast<StoryGraph*>(engine::GraphAssets::Load(curGraphPath.path));
}

void StoryGameMgr::Start() {
    // Only a root object is marked to survive scene loads; one with a parent shares its parent's
    // fate.
    if (!sceneObject().parent()) engine::SceneManager::DontDestroyOnLoad(&sceneObject());
    allTimers.clear();
    InstantiateObjects.clear();
    // The previous manager is remembered before instance is overwritten, so that OnDestroy can
    // hand the role back. The check keeps a manager from displacing itself.
    if (instance && instance != this) m_displaced = instance;
    instance = this;
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        // The callback holds a Ref instead of this, since the player may outlive the manager;
        // after that the callback does nothing.
        engine::Ref<StoryGameMgr> self(this);
        player->loopPointReached = [self](engine::VideoPlayer& p) {
            if (StoryGameMgr* mgr = self.Get()) mgr->OnVideoPlayEnd(p);
        };
    }
    if (!uiRoot.Get()) uiRoot = engine::SceneManager::Find("ui_root");
    if (!videoImage.Get()) videoImage = engine::SceneManager::Find("UIRoot/VideoBg/VideoTexture");
    // The player draws into this texture and the image shows it, so both must be given the same
    // one.
    videoTexture = engine::RenderTextures::GetTemporary(kVideoWidth, kVideoHeight);
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->targetTexture = videoTexture;
    if (engine::RawImage* image = VideoImageOf(videoImage.Get())) image->texture = videoTexture;
    resetMat = std::make_shared<engine::Material>();
    resetMat->shader = "Unlit/ClearColor";
    resetMat->color = engine::Color{0, 0, 0, 1};
    // A pooled texture may still hold another user's pixels.
    ResetVideoImage();
    if (!curGraph) {
        const std::string& path =
            curGraphPath.empty() ? std::string(kDefaultGraph) : curGraphPath.path;
        curGraph = dynamic_cast<StoryGraph*>(engine::GraphAssets::Load(path));
        if (!curGraph) engine::Log::Error("StoryGameMgr: no story graph at " + path);
    }
    // This comes last because start nodes are entered inside the call and may at once play a video
    // or ask for a template, which needs instance, uiRoot and the texture.
    if (curGraph) curGraph->StartPlay();
}

void StoryGameMgr::Update() {
    if (curGraph) curGraph->UpdateNode(engine::Time::deltaTime());
}

void StoryGameMgr::OnDestroy() {
    // Only the live manager gives the role back; if another has taken over since, its claim stays.
    // The Ref yields null when the displaced manager is gone too.
    if (instance == this) instance = m_displaced.Get();
    if (videoTexture) engine::RenderTextures::ReleaseTemporary(videoTexture);
}

void StoryGameMgr::StartStory() {
    if (curGraph) curGraph->StartPlay();
}

void StoryGameMgr::ChangeGraph(StoryGraph* graph) {
    // The old graph must destroy its objects before the new one starts creating its own. A null
    // graph leaves the manager idle, as Update checks for it.
    if (curGraph) curGraph->OnExit();
    curGraph = graph;
    if (graph) graph->StartPlay();
}

void StoryGameMgr::CreateGlobalManager() {
    // Guards against a second global manager, so repeated calls are harmless.
    if (SwitchGameMgr::instance) return;
    engine::SceneObject* o = engine::SceneObject::Create("GlobalManager");
    o->AddComponent<SwitchGameMgr>();
}

void StoryGameMgr::PlayVideo(const VideoData& info) {
    ShowVideo(true);
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) {
        engine::Log::Error("StoryGameMgr: no video player for " + info.clip);
        // The end is announced even without a player, so a listener waiting for this clip is not
        // left hanging.
        GameMsgMgr::GetInstance().DispatchEvent<GameEvent::VIDEO_PLAYEND>(ClipName(info.clip));
        return;
    }
    player->clip = info.clip;
    // A clip that cannot be opened has logged why; the story goes on as at its end.
    if (!player->Play()) OnVideoPlayEnd(*player);
}

void StoryGameMgr::ShowVideo(bool show) {
    if (engine::RawImage* image = VideoImageOf(videoImage.Get())) image->SetEnabled(show);
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->SetEnabled(show);
    if (engine::SceneObject* root = videoRoot.Get()) root->SetActive(true);
}

void StoryGameMgr::ResetVideoImage() {
    if (videoTexture && resetMat) engine::Renderer::Blit(nullptr, *videoTexture, *resetMat);
}

engine::SceneObject* StoryGameMgr::LoadUIPrefab(const engine::TemplateRef& prefab) {
    return engine::Templates::Instantiate(prefab.path, uiRoot.Get());
}

engine::SceneObject* StoryGameMgr::LoadTimelinePrefab(const engine::TemplateRef& prefab) {
    // The video surface is switched off first, even if the template then fails to load.
    ShowVideo(false);
    engine::SceneObject* made = engine::Templates::Instantiate(prefab.path, nullptr);
    if (!made) return nullptr;
    if (auto* director = made->GetComponent<engine::Director>()) {
        engine::Ref<StoryGameMgr> self(this);
        // The director's stop is turned into a TIMELINE_END message; the Ref covers a manager
        // destroyed before the timeline stops.
        director->AddStopped([self](engine::Director& d) {
            if (StoryGameMgr* mgr = self.Get()) mgr->OnTimelineEnd(d);
        });
    }
    return made;
}

engine::SceneObject* StoryGameMgr::LoadGamePrefab(const engine::TemplateRef& prefab) {
    ShowVideo(false);
    return engine::Templates::Instantiate(prefab.path, nullptr);
}

void StoryGameMgr::OnTimelineEnd(engine::Director&) {
    engine::Log::Error("Timeline播放结束");
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::TIMELINE_END>();
}

// Reached from the player's end callback, from a failed Play and from a skip, so all three send
// the same message.
void StoryGameMgr::OnVideoPlayEnd(engine::VideoPlayer& player) {
    // The name is copied before dispatch, because a listener may start another clip on the same
    // player.
    const std::string name = ClipName(player.clip);
    engine::Log::Warning("视频播放结束:" + name);
    // A listener may also destroy the player during dispatch, so it is looked up again through a
    // Ref afterwards.
    engine::Ref<engine::VideoPlayer> keep(&player);
    GameMsgMgr::GetInstance().DispatchEvent<GameEvent::VIDEO_PLAYEND>(name);
    if (engine::VideoPlayer* p = keep.Get()) p->SetEnabled(false);
    if (engine::SceneObject* root = videoRoot.Get()) root->SetActive(false);
}

}  // namespace game
