/*
 * Builds scene objects from a parsed JSON tree: each node becomes an object under its parent, then
 * gets its own values, its components and last its children, by recursion. Mistakes are reported
 * to the `LoadContext` and reading goes on with what is left, so a returned object does not mean
 * an error-free file; `ctx.errors()` tells that. References between objects are only queued here,
 * and the caller has to set the top level and run the fix-ups afterwards.
 */
#include "engine/assets/ObjectReader.h"

#include <optional>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonValues.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Must list each key that `ReadObjectAt` reads; one left out would still be read but also draw the
// "unknown key" warning.
constexpr std::string_view kObjectKeys[] = {
    "name", "active", "tag", "layer", "position", "rotation", "scale", "components", "children"};

void ReadLayer(const json::Node& n, SceneObject& o, LoadContext& ctx) {
    int layer = -1;
    std::string name;
    // A number is tried first, then a name. 40 is a number but out of range, and it is not text
    // either, so it ends in the error.
    if (ReadValue(n, layer) && layer >= 0 && layer <= 31) {
        o.SetLayer(layer);
    } else if (ReadValue(n, name) && Layers::NameToLayer(name) >= 0) {
        o.SetLayer(Layers::NameToLayer(name));
    } else {
        ctx.Error(o.name() + ": \"layer\" must be 0 to 31 or a layer name of the settings");
    }
}

// Adds one component and sets its fields. Without a known kind nothing is added; after that point
// a bad value costs only itself, and the component stays.
void ReadComponent(const json::Node& n, SceneObject& o, LoadContext& ctx) {
    std::string kindName;
    if (!n.IsTable() || !n.Has("kind") || !ReadValue(*n.Get("kind"), kindName)) {
        // Optional so that the scope lasts until the error is reported. The message points at
        // "kind" when that key exists, otherwise at the component itself.
        std::optional<LoadContext::Scope> at;
        if (n.IsTable() && n.Has("kind")) at.emplace(ctx, "kind");
        ctx.Error(o.name() + ": a component needs a \"kind\"");
        return;
    }
    const ComponentKind* kind = ComponentRegistry::Find(kindName);
    if (!kind) {
        LoadContext::Scope at(ctx, "kind");
        ctx.Error(o.name() + ": unknown component kind " + kindName);
        return;
    }
    Component* c = kind->add(o);
    // A missing or bad "enabled" leaves this true, since a failed `ReadValue` does not touch it.
    bool enabled = true;
    if (n.Has("enabled") && !ReadValue(*n.Get("enabled"), enabled)) {
        LoadContext::Scope at(ctx, "enabled");
        ctx.Error(o.name() + "/" + kindName + ": \"enabled\" must be true or false");
    }
    c->SetEnabled(enabled);
    const json::Node* fields = n.Find("fields");
    if (!fields) return;
    LoadContext::Scope inFields(ctx, "fields");
    if (!fields->IsTable()) {
        ctx.Error(o.name() + "/" + kindName + ": \"fields\" must be an object");
        return;
    }
    // Walks the file's entries, not the kind's fields: a field the file omits keeps the value the
    // component was created with.
    for (const auto& entry : fields->AsTable()) {
        LoadContext::Scope at(ctx, entry.key);
        const FieldInfo* field = kind->FindField(entry.key);
        if (!field) {
            ctx.Error(o.name() + "/" + kindName + ": unknown field " + entry.key);
            continue;
        }
        if (!field->read) {
            ctx.Error(o.name() + "/" + kindName + "." + entry.key + ": cannot be set from a file");
            continue;
        }
        // False means the JSON has the wrong shape. A reference returns true once its path is
        // read; a path that names nothing is reported later, by its fix-up.
        if (!field->read(c, *entry.value, ctx))
            ctx.Error(o.name() + "/" + kindName + "." + entry.key + ": expected " + field->type);
    }
}

SceneObject* ReadObjectAt(const json::Node& node, SceneObject* parent, LoadContext& ctx, int depth);

// Children, one level down; past the depth limit they are refused, not read (the scene
// tree and what walks it must not run out of stack).
void ReadChildren(const json::Node& children, SceneObject& o, LoadContext& ctx, int depth) {
    LoadContext::Scope at(ctx, "children");
    if (!children.IsArray()) {
        ctx.Error(o.name() + ": \"children\" must be a list");
        return;
    }
    // An empty list is fine at any depth, so it is let through before the limit is checked.
    if (children.AsArray().empty()) return;
    // The top object has depth 0. With a limit of 3, depths 0, 1 and 2 are read, and children of
    // an object at depth 2 are refused because 2 + 1 >= 3.
    if (depth + 1 >= kMaxObjectDepth) {
        ctx.Error(o.name() + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                  " levels; the children of this object are left out");
        return;
    }
    std::size_t i = 0;
    for (const json::NodePtr& child : children.AsArray()) {
        LoadContext::Scope item(ctx, i++);
        // The result is not needed, as the child is created under `o`. A child that is not a JSON
        // object is reported and its siblings are still read.
        ReadObjectAt(*child, &o, ctx, depth + 1);
    }
}

SceneObject* ReadObjectAt(const json::Node& node, SceneObject* parent, LoadContext& ctx,
                          int depth) {
    if (!node.IsTable()) {
        ctx.Error("an object must be a JSON object");
        return nullptr;
    }
    // Kept when "name" is missing or not text, so the object is created either way and later
    // messages have a name to show.
    std::string name = "Object";
    if (node.Has("name") && !ReadValue(*node.Get("name"), name)) {
        LoadContext::Scope at(ctx, "name");
        ctx.Error("\"name\" must be text");
    }
    // A file's names repeat in every copy and scene that reads it: interned, they are held once.
    SceneObject* o = SceneObject::Create(SharedName::Intern(name), parent);

    for (const auto& entry : node.AsTable()) {
        bool known = false;
        for (auto k : kObjectKeys)
            known = known || k == entry.key;
        if (!known) {
            LoadContext::Scope at(ctx, entry.key);
            ctx.Warning(name + ": unknown key \"" + entry.key + "\" ignored");
        }
    }
    // The message of a bad value, at the place of its key.
    auto bad = [&](std::string_view key, std::string_view message) {
        LoadContext::Scope at(ctx, key);
        ctx.Error(message);
    };
    bool active = true;
    if (node.Has("active") && !ReadValue(*node.Get("active"), active))
        bad("active", name + ": \"active\" must be true or false");
    o->SetActive(active);
    if (node.Has("tag")) {
        std::string tag;
        if (ReadValue(*node.Get("tag"), tag))
            o->tag = SharedName::Intern(tag);
        else
            bad("tag", name + ": \"tag\" must be text");
    }
    if (const json::Node* layer = node.Find("layer")) {
        LoadContext::Scope at(ctx, "layer");
        ReadLayer(*layer, *o, ctx);
    }

    // Shared by the three reads below. It reaches a setter only after a successful read, so a bad
    // "rotation" cannot pass on the position read before it.
    Vec3 v;
    if (const json::Node* p = node.Find("position")) {
        if (ReadValue(*p, v))
            o->SetLocalPosition(v);
        else
            bad("position", name + ": \"position\" must be [x, y, z]");
    }
    if (const json::Node* r = node.Find("rotation")) {
        if (ReadValue(*r, v))
            o->SetLocalEulerAngles(v);
        else
            bad("rotation", name + ": \"rotation\" must be [x, y, z] degrees");
    }
    if (const json::Node* s = node.Find("scale")) {
        if (ReadValue(*s, v))
            o->SetLocalScale(v);
        else
            bad("scale", name + ": \"scale\" must be [x, y, z]");
    }
    // Components are read before the children exist, so a field that refers to a child cannot be
    // set yet; this is why references go through `LoadContext::Later`.
    if (const json::Node* components = node.Find("components")) {
        LoadContext::Scope at(ctx, "components");
        if (components->IsArray()) {
            std::size_t i = 0;
            for (const json::NodePtr& c : components->AsArray()) {
                LoadContext::Scope item(ctx, i++);
                ReadComponent(*c, *o, ctx);
            }
        } else {
            ctx.Error(name + ": \"components\" must be a list");
        }
    }
    if (const json::Node* children = node.Find("children")) ReadChildren(*children, *o, ctx, depth);
    return o;
}

}  // namespace

// Depth counts from `node`, not from where `parent` stands in the scene. Null comes back only when
// `node` is not a JSON object.
SceneObject* ReadObject(const json::Node& node, SceneObject* parent, LoadContext& ctx) {
    return ReadObjectAt(node, parent, ctx, 0);
}

}  // namespace engine
