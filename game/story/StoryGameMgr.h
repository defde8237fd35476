#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/TemplateRef.h"
#include "engine/graph/GraphRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Director;
class SceneObject;
class VideoPlayer;
struct Material;
struct Texture;
}  // namespace engine

namespace game {

class StoryGraph;
struct VideoData;

/// The story scene's manager: runs one story graph at a time (ticking it every frame),
/// switches graphs, shows videos on a render texture and makes the objects nodes ask for.
/// Its object survives scene loads.
class StoryGameMgr : public engine::Component {
public:
    static constexpr int kVideoWidth = 1344;
    static constexpr int kVideoHeight = 750;
    static constexpr const char* kDefaultGraph = "Graph/StoryGraph";

    inline static StoryGameMgr* instance = nullptr;

    /// The graph set in the scene ("curGraph"); "Graph/StoryGraph" when empty.
    engine::GraphRef curGraphPath;
    StoryGraph* curGraph = nullptr;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::SceneObject> uiRoot;
    engine::Ref<engine::SceneObject> videoImage;
    engine::Ref<engine::SceneObject> videoRoot;
    std::map<int, float> allTimers;
    std::map<std::string, engine::Ref<engine::SceneObject>> InstantiateObjects;
    std::shared_ptr<engine::Texture> videoTexture;
    std::shared_ptr<engine::Material> resetMat;

    void StartStory();
    /// Leaves the current graph (its objects are destroyed) and starts `graph`.
    void ChangeGraph(StoryGraph* graph);
    void CreateGlobalManager();
    void PlayVideo(const VideoData& info);
    /// Switches the video image and the player; the video layer's root stays active.
    void ShowVideo(bool show);
    /// Fills the video texture with the reset material's colour.
    void ResetVideoImage();
    engine::SceneObject* LoadUIPrefab(const engine::TemplateRef& prefab);
    engine::SceneObject* LoadTimelinePrefab(const engine::TemplateRef& prefab);
    engine::SceneObject* LoadGamePrefab(const engine::TemplateRef& prefab);
    void OnTimelineEnd(engine::Director& director);
    void OnVideoPlayEnd(engine::VideoPlayer& player);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The manager that was `instance` before this one started (a scene's own guide runs
    // beside the story); it is the live one again when this one goes.
    engine::Ref<StoryGameMgr> m_displaced;
};

}  // namespace game
