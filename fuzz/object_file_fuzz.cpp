// Scene and template files: any JSON text is read by the game's object reader as a template
// and as a scene, and scanned for the checker's line numbers; bad parts are error lines,
// never a crash, leak or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/JsonLines.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/ObjectReader.h"
#include "engine/json/Parser.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectLifecycle.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/EveryKind.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Read(const engine::json::Node& root, bool scene, const app::JsonLines& lines) {
    engine::SceneManager::NewScene("fuzz");
    engine::ObjectLifecycle::BuildScope build;
    engine::LoadContext ctx{"fuzz"};
    ctx.SetSink([&](bool, const engine::LoadContext::Where& where, std::string_view) {
        if (lines.LineOf(where) < 1) fuzz::Fail("a message without a line");
    });
    std::vector<engine::SceneObject*> roots;
    if (!scene) {
        if (auto* made = engine::ReadObject(root, nullptr, ctx)) roots.push_back(made);
    } else if (const auto* objects = root.Find("objects"); objects && objects->IsArray()) {
        std::size_t i = 0;
        for (const auto& o : objects->AsArray()) {
            engine::LoadContext::Scope item(ctx, i++);
            if (auto* made = engine::ReadObject(*o, nullptr, ctx)) roots.push_back(made);
        }
    }
    ctx.SetTopLevel(roots, !scene);
    ctx.RunFixups();
    for (auto* r : roots)
        engine::DestroyImmediate(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::KnowEveryKindQuietly();
        return true;
    }();
    (void)ready;
    static engine::json::Parser parser;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::json::NodePtr root = parser.Load(std::span<const uint8_t>(data, size));
    if (!root) return 0;
    const app::JsonLines lines(text);
    Read(*root, false, lines);
    Read(*root, true, lines);
    return 0;
}
