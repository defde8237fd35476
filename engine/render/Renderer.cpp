#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <set>
#include <unordered_set>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// What decides whether two renderers may share a call: everything a backend reads from
// the material but its colour, which goes into each instance's tint.
struct Key {
    ShaderKind shader = ShaderKind::UnlitColor;
    const Texture* texture = nullptr;
    const Material* own = nullptr;  // a material whose colour cannot move (ClearColor)
    float cutoff = 0, buildSwitch = 0;
    int queue = 0;
    int order = 0;  // the renderer's sortingOrder
    bool blend = false;
    bool operator==(const Key&) const = default;
};

struct Item {
    const MeshRenderer* renderer;
    const Material* material;
    const Mat4* world;  // the object's cached matrix, valid for the frame
    Key key;
    int order;    // among the enabled renderers: ties keep it
    Vec3 center;  // of the bounding sphere, world space
    float radius;
    Color tint;   // the renderer's tint times the material's colour
    bool inView;  // else a blended one just outside, kept for the merged meshes
};

// The opaque renderers of one key and mesh, drawn instanced.
struct Bucket {
    Key key;
    const Material* material;
    const Mesh* mesh;
    std::vector<InstanceData> instances;
    std::vector<const Item*> items;  // one for each instance
};

// Renderers of one key but different meshes, drawn as one mesh built in world space. It is
// kept from frame to frame and rebuilt (and marked changed) only when its parts change, so
// a still view costs a comparison and stays a frame the renderer can skip.
struct MergedPart {
    const Mesh* mesh;
    uint64_t id;  // the pointer may be a new mesh's
    uint64_t revision;
    InstanceData at;
    Vec3 center;
    float radius;
    float depth;
};

struct Merged {
    Mesh mesh;
    std::vector<MergedPart> parts;  // what it was built from
};

struct Blended {
    float depth;
    const Item* item;
};

struct Overlay {
    int token;
    std::function<void(DrawList2D&)> pass;
};

struct State {
    std::unique_ptr<RenderBackend> backend;
    RenderStats stats;
    std::vector<Overlay> overlays;
    int nextToken = 1;
    DrawList2D drawList;
    std::set<std::string, std::less<>> unknownShaders;  // each reported once
    // Reused from frame to frame so a frame allocates nothing once warm.
    std::vector<const RenderIndex::Entry*> candidates;
    std::vector<Item> items;
    std::deque<Bucket> buckets;  // stable addresses; instance vectors keep their capacity
    size_t bucketsUsed = 0;
    std::vector<Bucket*> opaque;
    std::vector<Blended> blended;
    std::vector<InstanceData> instances;
    std::vector<const Item*> run;
    std::deque<Merged> merged;  // stable addresses: the record points at them
    size_t mergedUsed = 0;
    std::vector<MergedPart> parts;
    std::vector<const Item*> near;                      // blended ones just outside the view
    std::vector<std::pair<const Material*, Key>> keys;  // the frame's materials, looked up once
    std::vector<Camera*> cameras;
    std::unordered_set<uint64_t> textures;
    // The frame is built into `record` (`out` while building), then carried out on the
    // backend unless it sums up to the frame on the target already.
    FrameRecord record;
    RenderBackend* out = nullptr;
    uint64_t lastHash = 0;
    bool drawnOnce = false;
    uint64_t blits = 0;  // a blit changes a render texture the next frame may show
};

// A reset destroys it; Renderer::Reset lets the backend go first, while its window lives.
State& S() {
    return EngineContext::Part<State>(ResetStage::Services, PartLife::UntilReset);
}

ShaderKind ShaderOf(const Material& m) {
    ShaderKind kind = ShaderKind::UnlitColor;
    if (!ShaderFromName(m.shader, kind) && S().unknownShaders.insert(m.shader).second)
        Log::Error("shader \"" + m.shader + "\" is not one the renderer has; drawn as Unlit/Color");
    return kind;
}

bool Blends(const Material& m, ShaderKind kind) {
    return m.transparent || kind == ShaderKind::Ui ||
           (kind == ShaderKind::Building && m.GetFloat("_BuildSwitch") > 0);
}

const Texture* TextureOf(const Material& m) {
    if (m.mainTexture) return m.mainTexture.get();
    if (!m.texture.empty()) {
        if (auto t = Textures::Load(m.texture)) return t.get();  // cached, so logged once
    }
    return Textures::White().get();
}

// The material's part of the key; the frame's few materials are looked up once each.
Key KeyOf(State& s, const Material& m) {
    for (auto it = s.keys.rbegin(); it != s.keys.rend(); ++it)
        if (it->first == &m) return it->second;
    Key key;
    key.shader = ShaderOf(m);
    key.texture = TextureOf(m);
    key.blend = Blends(m, key.shader);
    key.queue = m.renderQueue != 0 ? m.renderQueue : key.blend ? 3000 : 2000;
    key.cutoff = m.GetFloat("_Cutoff", 0.01f);
    key.buildSwitch = m.GetFloat("_BuildSwitch");
    if (key.shader == ShaderKind::ClearColor) key.own = &m;
    s.keys.emplace_back(&m, key);
    return key;
}

void Collect(State& s) {
    for (Camera* c : EnabledList<Camera>::items())
        s.cameras.push_back(c);
}

// What the camera may see, in the order of the enabled renderers.
// Blended renderers this close outside the view go into merged meshes too, so that a
// panning camera finds the next ones already there instead of rebuilding every frame.
float NearMargin(const Camera& cam, float radius) {
    return cam.orthographic ? cam.orthographicSize * 0.2f : radius;
}

void Visible(State& s, const Camera& cam, const Frustum& frustum) {
    s.candidates.clear();
    s.items.clear();
    RenderIndex::Query(frustum, s.candidates);
    for (const RenderIndex::Entry* e : s.candidates) {
        if (!cam.SeesLayer(e->layer)) continue;
        const bool inView = frustum.Sees(e->center, e->radius);
        if (!inView && !frustum.Sees(e->center, e->radius + NearMargin(cam, e->radius))) continue;
        const MeshRenderer* r = e->renderer;
        const Material* m = r->activeMaterial();
        if (!m) continue;
        Key key = KeyOf(s, *m);
        if (!inView && key.queue < 2500) continue;
        key.order = r->sortingOrder;
        Color tint = r->tint;
        if (!key.own)
            tint = {tint.r * m->color.r, tint.g * m->color.g, tint.b * m->color.b,
                    tint.a * m->color.a};
        s.items.push_back({r, m, &r->sceneObject().localToWorldMatrix(), key,
                           RenderIndex::Order(*e), e->center, e->radius, tint, inView});
    }
    std::sort(s.items.begin(), s.items.end(),
              [](const Item& a, const Item& b) { return a.order < b.order; });
}

SceneLight FindLight() {
    SceneLight light;
    if (EnabledList<Light>::items().empty()) return light;
    const Light* l = EnabledList<Light>::items().front();
    light.direction = l->sceneObject().forward();
    light.color = l->color;
    light.intensity = l->intensity;
    light.ambient = l->ambient;
    return light;
}

// `triangles`: those in view, when not all of the command's are.
void Issue(State& s, const DrawCommand& cmd, const SceneLight& light, int triangles = -1) {
    s.out->Draw(cmd, light);
    ++s.stats.drawCalls;
    s.stats.triangles += triangles >= 0
                             ? triangles
                             : cmd.mesh->triangleCount() * static_cast<int>(cmd.instances.size());
    if (cmd.texture != Textures::White().get()) s.textures.insert(cmd.texture->id);
}

void DrawCamera(State& s, const Camera& cam, Int2 screen, const SceneLight& light) {
    const Texture* target = cam.targetTexture.get();
    const Int2 size = target ? Int2{target->width, target->height} : screen;
    if (size.x <= 0 || size.y <= 0) return;
    s.out->BeginTarget(target, size);
    const int vx = static_cast<int>(cam.viewport.x * static_cast<float>(size.x));
    const int vy = static_cast<int>(cam.viewport.y * static_cast<float>(size.y));
    const int vw = static_cast<int>(cam.viewport.width * static_cast<float>(size.x));
    const int vh = static_cast<int>(cam.viewport.height * static_cast<float>(size.y));
    if (vw <= 0 || vh <= 0) return;
    s.out->SetViewport(vx, vy, vw, vh);
    if (cam.clearFlags == Camera::Clear::SolidColor) {
        s.out->Clear(&cam.backgroundColor, true);
    } else if (cam.clearFlags == Camera::Clear::DepthOnly) {
        s.out->Clear(nullptr, true);
    }
    const Mat4 viewProjection = Renderer::ViewProjection(cam, {vw, vh});
    const Vec3 eye = cam.sceneObject().position();
    const Vec3 forward = cam.sceneObject().forward();

    const Frustum frustum(viewProjection);
    Visible(s, cam, frustum);

    // Opaque: one bucket per key and mesh, in the order they are first met, so equal
    // renderers share one instanced call; buckets of one key but different meshes are then
    // drawn as one merged mesh. Blended: far to near, neighbours of one key drawn as one
    // (merged when their meshes differ, which keeps their order inside the call).
    s.bucketsUsed = 0;
    s.opaque.clear();
    s.blended.clear();
    s.near.clear();
    Bucket* last = nullptr;
    for (const Item& item : s.items) {
        if (!item.inView) {
            s.near.push_back(&item);
            continue;
        }
        if (item.key.queue >= 2500) {
            s.blended.push_back({Vec3::Dot(item.center - eye, forward), &item});
            continue;
        }
        const Mesh* mesh = item.renderer->mesh.get();
        const auto fits = [&](const Bucket* b) {
            return b && b->mesh == mesh && b->key == item.key;
        };
        if (!fits(last)) {
            last = nullptr;
            for (Bucket* b : s.opaque)
                if (fits(b)) last = b;
            if (!last) {
                if (s.bucketsUsed == s.buckets.size()) s.buckets.emplace_back();
                last = &s.buckets[s.bucketsUsed++];
                *last = {item.key, item.material, mesh, std::move(last->instances),
                         std::move(last->items)};
                last->instances.clear();
                last->items.clear();
                s.opaque.push_back(last);
            }
        }
        last->instances.push_back({*item.world, item.tint});
        last->items.push_back(&item);
    }
    // Queues and orders in turn; within one, equal keys next to each other, first met first.
    std::stable_sort(s.opaque.begin(), s.opaque.end(), [](const Bucket* a, const Bucket* b) {
        if (a->key.queue != b->key.queue) return a->key.queue < b->key.queue;
        return a->key.order < b->key.order;
    });
    for (size_t i = 0; i < s.opaque.size(); ++i) {
        const Key& key = s.opaque[i]->key;
        for (size_t j = i + 1; j < s.opaque.size() && s.opaque[j]->key.queue == key.queue &&
                               s.opaque[j]->key.order == key.order;
             ++j) {
            if (s.opaque[j]->key == key) {
                const auto at = s.opaque.begin() + static_cast<std::ptrdiff_t>(j);
                std::rotate(s.opaque.begin() + static_cast<std::ptrdiff_t>(i) + 1, at, at + 1);
                break;
            }
        }
    }
    std::stable_sort(s.blended.begin(), s.blended.end(), [](const Blended& a, const Blended& b) {
        if (a.item->key.queue != b.item->key.queue) return a.item->key.queue < b.item->key.queue;
        const int oa = a.item->key.order, ob = b.item->key.order;
        return oa != ob ? oa < ob : a.depth > b.depth;
    });

    const auto issue = [&](const Key& key, const Material& material, const Mesh& mesh,
                           std::span<const InstanceData> instances, int triangles = -1) {
        DrawCommand cmd;
        cmd.mesh = &mesh;
        cmd.material = &material;
        cmd.shader = key.shader;
        cmd.texture = key.texture;
        cmd.instances = instances;
        cmd.viewProjection = viewProjection;
        cmd.blend = key.blend;
        cmd.depthWrite = !cmd.blend;
        cmd.colorInInstances = key.own == nullptr;
        Issue(s, cmd, light, triangles);
    };
    const auto same = [](const MergedPart& a, const MergedPart& b) {
        return a.id == b.id && a.revision == b.revision &&
               std::memcmp(&a.at, &b.at, sizeof(InstanceData)) == 0;
    };
    // Draws the parts `each` hands over (in view, in drawing order) as one mesh. The mesh
    // is kept while the parts it holds that are in view are exactly these, in this order:
    // the others draw nothing. A rebuild takes in the blended ones of the key just
    // outside the view (`withNear`), in their place far to near.
    const auto merge = [&](const Key& key, const Material& material, bool withNear, auto&& each) {
        if (s.mergedUsed == s.merged.size()) s.merged.emplace_back().mesh.name = "#Merged";
        Merged& m = s.merged[s.mergedUsed++];
        s.parts.clear();
        bool edited = false;  // vertices edited in place keep the revision
        int triangles = 0;
        each([&](const Item& item, const Mesh& mesh, const InstanceData& at) {
            s.parts.push_back({&mesh, mesh.id, mesh.revision, at, item.center, item.radius,
                               Vec3::Dot(item.center - eye, forward)});
            edited = edited || !mesh.changedVertices().empty();
            triangles += mesh.triangleCount();
        });
        size_t matched = 0;
        bool keep = !edited;
        for (const MergedPart& part : m.parts) {
            if (!keep) break;
            if (matched < s.parts.size() && same(part, s.parts[matched])) {
                ++matched;
            } else if (frustum.Sees(part.center, part.radius)) {
                keep = false;
            }
        }
        // Opaque ones are kept only as they are: nothing outside the view rides along.
        if (!withNear && m.parts.size() != s.parts.size()) keep = false;
        if (!keep || matched != s.parts.size()) {
            if (withNear) {
                const size_t inView = s.parts.size();
                for (const Item* item : s.near) {
                    if (!(item->key == key)) continue;
                    const Mesh& mesh = *item->renderer->mesh;
                    s.parts.push_back({&mesh,
                                       mesh.id,
                                       mesh.revision,
                                       {*item->world, item->tint},
                                       item->center,
                                       item->radius,
                                       Vec3::Dot(item->center - eye, forward)});
                }
                // The near ones into their place far to near; in view ones keep their order.
                std::stable_sort(
                    s.parts.begin() + static_cast<std::ptrdiff_t>(inView), s.parts.end(),
                    [](const MergedPart& a, const MergedPart& b) { return a.depth > b.depth; });
                std::inplace_merge(
                    s.parts.begin(), s.parts.begin() + static_cast<std::ptrdiff_t>(inView),
                    s.parts.end(),
                    [](const MergedPart& a, const MergedPart& b) { return a.depth > b.depth; });
            }
            std::swap(s.parts, m.parts);
            std::vector<Vertex>& vertices = m.mesh.vertices;
            std::vector<uint32_t>& indices = m.mesh.indices;
            vertices.clear();
            indices.clear();
            for (const MergedPart& part : m.parts) {
                const auto base = static_cast<uint32_t>(vertices.size());
                const Mat4& model = part.at.model;
                const Color t = part.at.tint;
                for (const Vertex& v : part.mesh->vertices) {
                    const Color c = v.color;
                    vertices.push_back({model.MultiplyPoint3x4(v.position),
                                        model.MultiplyVector(v.normal),
                                        v.uv,
                                        {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}});
                }
                for (uint32_t index : part.mesh->indices)
                    indices.push_back(base + index);
            }
            m.mesh.MarkChanged();
        }
        static const InstanceData kOnce[1] = {{}};
        issue(key, material, m.mesh, kOnce, triangles);
    };
    for (size_t i = 0; i < s.opaque.size();) {
        const Bucket& first = *s.opaque[i];
        size_t j = i + 1;
        while (j < s.opaque.size() && s.opaque[j]->key == first.key)
            ++j;
        if (j == i + 1) {
            issue(first.key, *first.material, *first.mesh, first.instances);
        } else {
            merge(first.key, *first.material, false, [&](auto&& add) {
                for (size_t k = i; k < j; ++k)
                    for (size_t n = 0; n < s.opaque[k]->instances.size(); ++n)
                        add(*s.opaque[k]->items[n], *s.opaque[k]->mesh, s.opaque[k]->instances[n]);
            });
        }
        i = j;
    }
    for (size_t i = 0; i < s.blended.size();) {
        const Item& first = *s.blended[i].item;
        s.instances.clear();
        s.run.clear();
        bool oneMesh = true;
        size_t j = i;
        for (; j < s.blended.size(); ++j) {
            const Item& next = *s.blended[j].item;
            if (!(next.key == first.key)) break;
            oneMesh = oneMesh && next.renderer->mesh == first.renderer->mesh;
            s.run.push_back(&next);
            s.instances.push_back({*next.world, next.tint});
        }
        if (oneMesh) {
            issue(first.key, *first.material, *first.renderer->mesh, s.instances);
        } else {
            merge(first.key, *first.material, true, [&](auto&& add) {
                for (size_t k = 0; k < s.run.size(); ++k)
                    add(*s.run[k], *s.run[k]->renderer->mesh, s.instances[k]);
            });
        }
        i = j;
    }
}

void DrawOverlays(State& s, Int2 size, const SceneLight& light) {
    s.drawList.Clear();
    // A pass may add or remove passes: each step looks the next one up in the list as it
    // is now, so a pass removed during the frame draws nothing and one added runs at once.
    // The list stays in token order.
    for (int done = 0;;) {
        const auto next =
            std::upper_bound(s.overlays.begin(), s.overlays.end(), done,
                             [](int token, const Overlay& o) { return token < o.token; });
        if (next == s.overlays.end()) break;
        done = next->token;
        const auto pass = next->pass;  // a copy: the pass may remove itself
        pass(s.drawList);
    }
    s.drawList.Finish();
    if (s.drawList.batchCount() == 0) return;
    s.out->BeginTarget(nullptr, size);
    s.out->SetViewport(0, 0, size.x, size.y);
    const Mat4 projection =
        Mat4::Orthographic(0, static_cast<float>(size.x), 0, static_cast<float>(size.y), -1, 1);
    static const InstanceData kOnce[1] = {{}};
    for (int i = 0; i < s.drawList.batchCount(); ++i) {
        DrawList2D::Batch& b = s.drawList.batch(i);
        b.mesh.MarkChanged();
        s.out->SetScissor(b.clipped ? &b.clip : nullptr);
        DrawCommand cmd;
        cmd.mesh = &b.mesh;
        cmd.shader = ShaderKind::Ui;
        cmd.texture = b.texture ? b.texture.get() : Textures::White().get();
        cmd.instances = kOnce;
        cmd.viewProjection = projection;
        cmd.blend = true;
        cmd.depthTest = false;
        cmd.depthWrite = false;
        Issue(s, cmd, light);
    }
    s.out->SetScissor(nullptr);
}

}  // namespace

bool ShaderFromName(std::string_view name, ShaderKind& out) {
    struct Named {
        std::string_view name;
        ShaderKind kind;
    };
    static constexpr Named kNames[] = {
        {"Unlit/Color", ShaderKind::UnlitColor},
        {"Unlit/Texture", ShaderKind::UnlitTexture},
        {"Building_Unlitv1.2", ShaderKind::Building},
        {"Unlit/ClearColor", ShaderKind::ClearColor},
        {"Lit/Simple", ShaderKind::Lit},
        {"UI/Default", ShaderKind::Ui},
    };
    for (const Named& n : kNames) {
        if (n.name == name) {
            out = n.kind;
            return true;
        }
    }
    return false;
}

std::string_view ShaderName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::UnlitColor:
            return "Unlit/Color";
        case ShaderKind::UnlitTexture:
            return "Unlit/Texture";
        case ShaderKind::Building:
            return "Building_Unlitv1.2";
        case ShaderKind::ClearColor:
            return "Unlit/ClearColor";
        case ShaderKind::Lit:
            return "Lit/Simple";
        case ShaderKind::Ui:
            return "UI/Default";
    }
    return "Unlit/Color";
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    S().backend = std::move(backend);
}

RenderBackend* Renderer::backend() {
    return S().backend.get();
}

Mat4 Renderer::ViewProjection(const Camera& cam, Int2 size) {
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1;
    Mat4 projection;
    if (cam.orthographic) {
        const float h = cam.orthographicSize;
        projection =
            Mat4::Orthographic(-h * aspect, h * aspect, -h, h, cam.nearClipPlane, cam.farClipPlane);
    } else {
        projection =
            Mat4::Perspective(cam.fieldOfView, aspect, cam.nearClipPlane, cam.farClipPlane);
    }
    // The scene looks along +z; GL's view space along -z.
    Mat4 flip;
    flip.m[10] = -1;
    const SceneObject& o = cam.sceneObject();
    const Mat4 cameraToWorld = Mat4::TRS(o.position(), o.rotation(), Vec3::One());
    return projection * flip * cameraToWorld.Inverse();
}

void Renderer::RenderFrame(Int2 size) {
    Render(size, true);
}

bool Renderer::RenderFrameIfChanged(Int2 size) {
    return Render(size, false);
}

bool Renderer::Render(Int2 size, bool always) {
    State& s = S();
    if (!s.backend) return false;
    const auto start = std::chrono::steady_clock::now();
    const RenderStats kept = s.stats;
    s.stats = {};
    s.textures.clear();
    s.cameras.clear();
    s.keys.clear();
    s.mergedUsed = 0;  // the record keeps pointing at the frame's merged meshes
    s.record.Begin();
    s.record.Mix(s.blits);
    s.out = &s.record;
    Collect(s);
    std::stable_sort(s.cameras.begin(), s.cameras.end(), [](const Camera* a, const Camera* b) {
        if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr))
            return a->targetTexture != nullptr;
        return a->depth < b->depth;
    });
    const SceneLight light = FindLight();
    s.out->BeginTarget(nullptr, size);
    s.out->SetViewport(0, 0, size.x, size.y);
    const Color black = Color::Black();
    s.out->Clear(&black, true);
    for (const Camera* cam : s.cameras)
        DrawCamera(s, *cam, size, light);
    s.record.HashMeshContents(true);
    DrawOverlays(s, size, light);
    const bool same = s.drawnOnce && s.record.hash() == s.lastHash;
    if (same && !always) {
        s.stats = kept;  // the picture on the target is still that frame's
        return false;
    }
    s.record.Replay(*s.backend);
    s.lastHash = s.record.hash();
    s.drawnOnce = true;
    s.stats.textures = static_cast<int>(s.textures.size());
    s.stats.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

const RenderStats& Renderer::lastFrame() {
    return S().stats;
}

bool Renderer::Screenshot(const std::string& file, Int2 size, std::string& error) {
    State& s = S();
    if (!s.backend) {
        error = "no renderer is running";
        return false;
    }
    RenderFrame(size);
    std::vector<uint8_t> pixels;
    if (!s.backend->ReadScreen(size, pixels)) {
        error = "the " + std::string(s.backend->name()) + " renderer keeps no pixels";
        return false;
    }
    if (!Textures::WritePng(file, size.x, size.y, pixels)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

void Renderer::Blit(const Texture* source, const Texture& target, const Material& material) {
    State& s = S();
    if (!s.backend || !target.renderTarget) return;
    static const std::shared_ptr<Mesh> quad = [] {
        auto m = Meshes::Quad();
        for (Vertex& v : m->vertices)
            v.position = v.position * 2;  // -1..1: the whole target in clip space
        m->MarkChanged();
        return m;
    }();
    static const InstanceData kOnce[1] = {{}};
    s.backend->BeginTarget(&target, {target.width, target.height});
    s.backend->SetViewport(0, 0, target.width, target.height);
    DrawCommand cmd;
    cmd.mesh = quad.get();
    cmd.material = &material;
    cmd.shader = ShaderOf(material);
    cmd.texture = source ? source : TextureOf(material);
    cmd.instances = kOnce;
    cmd.depthTest = false;
    cmd.depthWrite = false;
    s.backend->Draw(cmd, SceneLight{});
    ++s.blits;
}

int Renderer::AddOverlay(std::function<void(DrawList2D&)> pass) {
    S().overlays.push_back({S().nextToken, std::move(pass)});
    return S().nextToken++;
}

void Renderer::RemoveOverlay(int token) {
    std::erase_if(S().overlays, [token](const Overlay& o) { return o.token == token; });
}

void Renderer::Reset() {
    State& s = S();
    s.backend.reset();
    s.stats = {};
    s.overlays.clear();
    s.drawList.Clear();
    s.unknownShaders.clear();
    s.drawnOnce = false;
}

}  // namespace engine
