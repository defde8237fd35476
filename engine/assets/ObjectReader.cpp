#include "engine/assets/ObjectReader.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonValues.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

constexpr std::string_view kObjectKeys[] = {
    "name", "active", "tag", "layer", "position", "rotation", "scale", "components", "children"};

void ReadLayer(const json::Node& n, SceneObject& o, LoadContext& ctx) {
    int layer = -1;
    std::string name;
    if (ReadValue(n, layer) && layer >= 0 && layer <= 31) {
        o.SetLayer(layer);
    } else if (ReadValue(n, name) && Layers::NameToLayer(name) >= 0) {
        o.SetLayer(Layers::NameToLayer(name));
    } else {
        ctx.Error(o.name() + ": \"layer\" must be 0 to 31 or a layer name of the settings");
    }
}

void ReadComponent(const json::Node& n, SceneObject& o, LoadContext& ctx) {
    std::string kindName;
    if (!n.IsTable() || !ReadValue(*n.Get("kind"), kindName)) {
        ctx.Error(o.name() + ": a component needs a \"kind\"");
        return;
    }
    const ComponentKind* kind = ComponentRegistry::Find(kindName);
    if (!kind) {
        ctx.Error(o.name() + ": unknown component kind " + kindName);
        return;
    }
    Component* c = kind->add(o);
    bool enabled = true;
    if (n.Has("enabled") && !ReadValue(*n.Get("enabled"), enabled))
        ctx.Error(o.name() + "/" + kindName + ": \"enabled\" must be true or false");
    c->SetEnabled(enabled);
    const json::Node* fields = n.Find("fields");
    if (!fields) return;
    if (!fields->IsTable()) {
        ctx.Error(o.name() + "/" + kindName + ": \"fields\" must be an object");
        return;
    }
    for (const auto& entry : fields->AsTable()) {
        const FieldInfo* field = kind->FindField(entry.key);
        if (!field) {
            ctx.Error(o.name() + "/" + kindName + ": unknown field " + entry.key);
            continue;
        }
        if (!field->read) {
            ctx.Error(o.name() + "/" + kindName + "." + entry.key + ": cannot be set from a file");
            continue;
        }
        if (!field->read(c, *entry.value, ctx))
            ctx.Error(o.name() + "/" + kindName + "." + entry.key + ": expected " + field->type);
    }
}

}  // namespace

SceneObject* ReadObject(const json::Node& node, SceneObject* parent, LoadContext& ctx) {
    if (!node.IsTable()) {
        ctx.Error("an object must be a JSON object");
        return nullptr;
    }
    std::string name = "Object";
    if (node.Has("name") && !ReadValue(*node.Get("name"), name)) ctx.Error("\"name\" must be text");
    SceneObject* o = SceneObject::Create(name, parent);

    for (const auto& entry : node.AsTable()) {
        bool known = false;
        for (auto k : kObjectKeys)
            known = known || k == entry.key;
        if (!known) ctx.Warning(name + ": unknown key \"" + entry.key + "\" ignored");
    }
    bool active = true;
    if (node.Has("active") && !ReadValue(*node.Get("active"), active))
        ctx.Error(name + ": \"active\" must be true or false");
    o->SetActive(active);
    if (node.Has("tag") && !ReadValue(*node.Get("tag"), o->tag))
        ctx.Error(name + ": \"tag\" must be text");
    if (const json::Node* layer = node.Find("layer")) ReadLayer(*layer, *o, ctx);

    Vec3 v;
    if (const json::Node* p = node.Find("position")) {
        if (ReadValue(*p, v))
            o->SetLocalPosition(v);
        else
            ctx.Error(name + ": \"position\" must be [x, y, z]");
    }
    if (const json::Node* r = node.Find("rotation")) {
        if (ReadValue(*r, v))
            o->SetLocalEulerAngles(v);
        else
            ctx.Error(name + ": \"rotation\" must be [x, y, z] degrees");
    }
    if (const json::Node* s = node.Find("scale")) {
        if (ReadValue(*s, v))
            o->SetLocalScale(v);
        else
            ctx.Error(name + ": \"scale\" must be [x, y, z]");
    }
    if (const json::Node* components = node.Find("components")) {
        if (components->IsArray()) {
            for (const json::NodePtr& c : components->AsArray())
                ReadComponent(*c, *o, ctx);
        } else {
            ctx.Error(name + ": \"components\" must be a list");
        }
    }
    if (const json::Node* children = node.Find("children")) {
        if (children->IsArray()) {
            for (const json::NodePtr& child : children->AsArray())
                ReadObject(*child, o, ctx);
        } else {
            ctx.Error(name + ": \"children\" must be a list");
        }
    }
    return o;
}

}  // namespace engine
