#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Math.h"

namespace engine {

struct Material;
struct Mesh;
struct Texture;

/// The shaders the renderer knows, by the names materials give them.
enum class ShaderKind {
    UnlitColor,    // "Unlit/Color": colour x vertex colour x tint
    UnlitTexture,  // "Unlit/Texture": the same times the texture; "_Cutoff" drops pixels below it
    Building,      // "Building_Unlitv1.2": textured unlit; "_BuildSwitch" 1 shows the preview look
    ClearColor,    // "Unlit/ClearColor": one constant colour, as a full-target blit uses it
    Lit,           // "Lit/Simple": textured, one directional light and an ambient share
    Ui,            // "UI/Default": texture x vertex colour, always blended
};

/// The kind for a shader name; false when the name is not one the renderer has.
bool ShaderFromName(std::string_view name, ShaderKind& out);
std::string_view ShaderName(ShaderKind kind);

/// Placement and tint of one drawn copy of a mesh.
struct InstanceData {
    Mat4 model;
    Color tint = Color::White();
};

struct SceneLight {
    Vec3 direction{0.3f, -1, 0.4f};  // where the light travels, world space
    Color color = Color::White();
    float intensity = 1;
    float ambient = 0.35f;
};

/// A run of a mesh's indices: [first, first + count).
struct IndexRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

/// One draw call: a mesh drawn once per instance.
struct DrawCommand {
    const Mesh* mesh = nullptr;
    ShaderKind shader = ShaderKind::UnlitColor;
    const Material* material = nullptr;  // colour and float properties; may be null
    const Texture* texture = nullptr;    // never null: a white texture stands in
    std::span<const InstanceData> instances;
    /// The runs of the mesh's indices to draw, in order; empty: all of them.
    std::span<const IndexRange> ranges;
    Mat4 viewProjection;
    bool blend = false;
    bool depthTest = true;
    bool depthWrite = true;
    /// The material's colour is already multiplied into the instances' tints (or the
    /// vertices' colours): the backend draws it as white. Lets materials that differ only
    /// in colour share one call.
    bool colorInInstances = false;
};

/// What a graphics API must do for the renderer. The renderer decides what to draw and
/// counts the figures; a backend only carries the commands out.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string_view name() const = 0;
    /// Starts drawing into `target` (null: the screen) of `size` pixels.
    virtual void BeginTarget(const Texture* target, Int2 size) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    /// Clears the colour (when given) and the depth (when asked) of the current target.
    virtual void Clear(const Color* color, bool depth) = 0;
    /// Limits drawing to a screen rectangle; null lifts the limit.
    virtual void SetScissor(const Rect* rect) = 0;
    /// Carries the command out; returns the draw calls the graphics API was given for it
    /// (its index runs in one call where the API draws several at once, else one each).
    virtual int Draw(const DrawCommand& command, const SceneLight& light) = 0;
    /// The screen target's pixels, rows top to bottom; false when this backend has none.
    virtual bool ReadScreen(Int2 size, std::vector<uint8_t>& rgba) = 0;
    /// Shows the finished screen target in the window, when there is one.
    virtual void Present(Int2 size) = 0;
};

/// Whether the command draws anything at all: a mesh with indices, an instance, and, when
/// it names index runs, one that is not empty.
bool DrawsAnything(const DrawCommand& command);

/// Carries nothing out: tests and runs without `--render` count draw calls through it, as
/// a graphics API that draws all of a command's index runs in one call.
class NullRenderBackend final : public RenderBackend {
public:
    std::string_view name() const override { return "null"; }
    void BeginTarget(const Texture*, Int2) override {}
    void SetViewport(int, int, int, int) override {}
    void Clear(const Color*, bool) override {}
    void SetScissor(const Rect*) override {}
    int Draw(const DrawCommand& command, const SceneLight&) override {
        return DrawsAnything(command) ? 1 : 0;
    }
    bool ReadScreen(Int2, std::vector<uint8_t>&) override { return false; }
    void Present(Int2) override {}
};

}  // namespace engine
