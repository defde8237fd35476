#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

/// The commands of one frame, kept and summed up instead of carried out: the renderer
/// builds a frame into it, compares the sum with the last frame's and hands the commands to
/// the real backend only when the picture can differ. Everything a backend reads counts:
/// targets, viewports, clears, clips, meshes (by id and revision, or by content where asked),
/// textures (id and revision), the material's colour and floats, instances, the light.
class FrameRecord final : public RenderBackend {
public:
    void Begin();
    /// Sums up the vertices of the meshes drawn from now on, not their revision (the UI's
    /// batch meshes are rebuilt, with a new revision, every frame).
    void HashMeshContents(bool on) { m_meshContents = on; }
    /// Leaves the instances of the draws from now on out of the sum (but not their count):
    /// the caller accounts for their changes otherwise.
    void HashInstances(bool on) { m_instancesHashed = on; }
    /// Mixes an outside change into the sum (a blit into a render texture).
    void Mix(uint64_t value);
    uint64_t hash() const { return m_hash; }
    size_t size() const { return m_ops.size(); }
    /// Draws other index runs in command `op` (a draw) from now on; the sum stays.
    void SetRanges(size_t op, std::span<const IndexRange> ranges);
    /// Edits of `mesh` waiting for the backend do not count in the sum this frame (the
    /// caller accounts for them otherwise).
    void IgnoreEditsOf(const Mesh& mesh) { m_ignoredEdits.push_back(&mesh); }
    /// Carries the commands out on `to`, in the order they came; within `limit` alone
    /// when given (every clip cut to it). Returns the draw calls `to` made.
    int Replay(RenderBackend& to, const Rect* limit = nullptr) const;

    std::string_view name() const override { return "record"; }
    void BeginTarget(const Texture* target, Int2 size) override;
    void SetViewport(int x, int y, int width, int height) override;
    void Clear(const Color* color, bool depth) override;
    void SetScissor(const Rect* rect) override;
    /// Keeps the command; nothing is drawn yet (0 calls).
    int Draw(const DrawCommand& command, const SceneLight& light) override;
    bool ReadScreen(Int2, std::vector<uint8_t>&) override { return false; }
    void Present(Int2) override {}

private:
    enum class Kind { Target, Viewport, Clear, Scissor, Draw };
    struct Op {
        Kind kind = Kind::Target;
        const Texture* target = nullptr;
        Int2 size;
        int x = 0, y = 0, width = 0, height = 0;
        bool hasColor = false, depth = false, hasRect = false;
        Color color;
        Rect rect;
        DrawCommand command;  // instances: see first, count; ranges: rangeFirst, rangeCount
        size_t first = 0, count = 0;
        size_t rangeFirst = 0, rangeCount = 0;
        SceneLight light;
    };
    void Bytes(const void* data, size_t size);
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }

    std::vector<Op> m_ops;
    std::vector<InstanceData> m_instances;
    std::vector<IndexRange> m_ranges;
    std::vector<const Mesh*> m_ignoredEdits;
    uint64_t m_hash = 0;
    uint64_t m_edits = 0;  // never reset: each frame with waiting edits sums up anew
    bool m_meshContents = false;
    bool m_instancesHashed = true;
};

}  // namespace engine
