/*
 * Builds the `fight` dump section from the live scene. FightSection looks up the fight's managers,
 * the camera, the running cut-scene and the units, and writes them into one table. The GameManager
 * decides whether there is a section at all; the other managers may be absent, and then their
 * entries fall back to null or false.
 */
#include "app/FightDump.h"

#include "app/DumpValue.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/PlayableTrack.h"
#include "game/fight/CameraManager.h"
#include "game/fight/GameManager.h"
#include "game/fight/InputManager.h"
#include "game/fight/UIManager.h"
#include "game/fight/Unit.h"

namespace app {
namespace {

using engine::json::Node;
using engine::json::NodePtr;

// A position as [x, y, z], with each number rounded by DumpNumber.
NodePtr Vec(engine::Vec3 v) {
    const auto a = Node::NewArray();
    for (float f : {v.x, v.y, v.z})
        a->Add(DumpNumber(f));
    return a;
}

// The cut-scene: the first director with tracks of the fight that has not stopped.
const engine::Director* CutScene() {
    for (const engine::Director* d : engine::SceneManager::FindObjectsOfType<engine::Director>()) {
        // Any state other than Stopped counts as running.
        if (d->state() == engine::Director::State::Stopped) continue;
        // One track with a playable is enough. A director without such a track is passed over and
        // the search goes on.
        for (const engine::TimelineTrack& t : d->tracks)
            if (t.playable) return d;
    }
    return nullptr;
}

}  // namespace

// Once a GameManager exists, every top-level key is written, with null or an empty array where
// there is nothing to show, so readers can rely on the same keys.
NodePtr FightSection() {
    using engine::SceneManager;
    const auto* gm = SceneManager::FindObjectOfType<game::GameManager>();
    if (!gm) return Node::NewNull();
    const auto* input = SceneManager::FindObjectOfType<game::InputManager>();
    const auto* cameras = SceneManager::FindObjectOfType<game::CameraManager>();
    const auto* ui = SceneManager::FindObjectOfType<game::UIManager>();
    const auto out = Node::NewTable();
    // Any mode other than Gameplay prints as DialogueMoment.
    out->Set("mode",
             gm->gameMode == game::GameManager::GameMode::Gameplay ? "Gameplay" : "DialogueMoment");
    // With no platoon selected this stays an empty array rather than null, and empty unit entries
    // are skipped.
    const auto selected = Node::NewArray();
    if (gm->selectedPlatoon)
        for (const auto& u : gm->selectedPlatoon->units)
            if (u) selected->Add(u->sceneObject().name());
    out->Set("selected", selected);
    out->Set("framing", cameras && cameras->IsFramingPlatoon());
    // The rectangle matters while a box selection is under way; otherwise `box` is null. It is
    // written as two corners, not as a corner and a size.
    if (input && input->boxSelectionInitiated) {
        const engine::Rect& r = input->selectionRect;
        const auto box = Node::NewArray();
        for (float f : {r.x, r.y, r.xMax(), r.yMax()})
            box->Add(DumpNumber(f));
        out->Set("box", box);
    } else {
        out->Set("box", Node::NewNull());
    }
    const engine::Camera* cam = engine::Camera::main();
    // With no main camera, the one held by the input manager stands in.
    if (!cam && input) cam = input->mainCamera.Get();
    out->Set("camera", cam ? Vec(cam->sceneObject().position()) : Node::NewNull());
    const engine::SceneObject* panel = ui ? ui->dialoguePanel.Get() : nullptr;
    // The panel must be active together with its parents, so a hidden dialogue prints null even if
    // its texts are still filled. A missing text object gives an empty string, and a missing line
    // text also gives size 0.
    if (panel && panel->activeInHierarchy()) {
        const auto d = Node::NewTable();
        d->Set("name", ui->charNameText ? ui->charNameText->text : std::string());
        d->Set("line", ui->dialogueLineText ? ui->dialogueLineText->text : std::string());
        d->Set("size",
               static_cast<int64_t>(ui->dialogueLineText ? ui->dialogueLineText->fontSize : 0));
        out->Set("dialogue", d);
    } else {
        out->Set("dialogue", Node::NewNull());
    }
    if (const engine::Director* d = CutScene()) {
        const auto c = Node::NewTable();
        c->Set("time", DumpNumber(d->time()));
        c->Set("speed", DumpNumber(d->speed));
        out->Set("cutscene", c);
    } else {
        out->Set("cutscene", Node::NewNull());
    }
    const auto units = Node::NewArray();
    for (const game::Unit* u : SceneManager::FindObjectsOfType<game::Unit>()) {
        // A unit being destroyed can still turn up in the search, so it is left out here.
        if (u->IsDestroying()) continue;
        const auto e = Node::NewTable();
        e->Set("name", u->sceneObject().name());
        e->Set("faction", static_cast<int64_t>(u->template_.faction));
        e->Set("state", static_cast<int64_t>(u->state));
        e->Set("health", static_cast<int64_t>(u->template_.health));
        e->Set("pos", Vec(u->sceneObject().position()));
        // `target` is written for each listed unit, as null when it attacks nothing.
        const game::Unit* t = u->targetOfAttack.Get();
        if (t)
            e->Set("target", t->sceneObject().name());
        else
            e->Set("target", Node::NewNull());
        units->Add(e);
    }
    out->Set("units", units);
    return out;
}

}  // namespace app
