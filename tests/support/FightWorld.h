#pragma once

#include <string>

#include "TempPackage.h"
#include "engine/anim/Animator.h"
#include "engine/app/EngineComponents.h"
#include "engine/app/FrameLoop.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/fight/Unit.h"
#include "game/frame/GameComponents.h"

namespace testing_support {

/// A 40 × 40 floor that agents walk on, and units made the way the fight's scenes make them
/// (agent, animator with the attack states and their Damage events, collider, selection
/// circle). Templates are files of a package of its own.
class FightWorld {
public:
    FightWorld() {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        pkg.MakeCurrent();
        engine::SceneManager::NewScene("Fight");
        auto* floor = engine::SceneObject::Create("Floor");
        floor->SetLocalPosition({0, -1, 0});
        floor->SetLocalScale({40, 1, 40});
        floor->AddComponent<engine::MeshRenderer>()->mesh = engine::Meshes::Box();
        floor->AddComponent<engine::NavMeshSurface>();
    }

    /// A template file `Units/<name>`; `fields` is the JSON after the kind.
    void Template(const std::string& name, const std::string& fields) {
        pkg.Write("Units/" + name + ".json",
                  "{\"kind\": \"UnitTemplate\"" + (fields.empty() ? "" : ", " + fields) + "}");
    }

    game::Unit* MakeUnit(const std::string& name, bool local, engine::Vec3 at,
                         const std::string& templateName) {
        auto* o = engine::SceneObject::Create(name);
        o->tag = local ? "Locals" : "Foreigners";
        o->SetLayer(8);
        o->SetLocalPosition(at);
        auto* agent = o->AddComponent<engine::NavMeshAgent>();
        agent->radius = 0.35f;
        auto* animator = o->AddComponent<engine::Animator>();
        const auto attack = [](const char* n) {
            engine::AnimatorState s;
            s.name = n;
            s.length = 0.5f;
            s.next = "idle";
            s.events.push_back({"Damage", "", 0, 0, 0.5f});
            return s;
        };
        engine::AnimatorState idle;
        idle.name = "idle";
        idle.loop = true;
        engine::AnimatorState death;
        death.name = "death";
        animator->states = {idle, attack("attack"), attack("attack2"), attack("hit"), death};
        animator->triggers = {{"DoAttack", "attack"},
                              {"DoAttack1", "attack2"},
                              {"Hit", "hit"},
                              {"InterruptAttack", "idle"},
                              {"DoDeath", "death"}};
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->center = {0, 0.8f, 0};
        box->size = {0.9f, 1.6f, 0.9f};
        auto* circle = engine::SceneObject::Create("SelectionCircle", o);
        circle->AddComponent<engine::MeshRenderer>()->mesh = engine::Meshes::Quad();
        // The template path is set before the unit starts, as a scene file sets it.
        engine::ObjectLifecycle::BuildScope scope;
        auto* unit = o->AddComponent<game::Unit>();
        unit->templatePath = templateName.empty() ? "" : "Units/" + templateName;
        return unit;
    }

    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            engine::FrameLoop::RunFrame(dt);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    TempPackage pkg;
};

}  // namespace testing_support
