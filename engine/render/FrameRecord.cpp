/*
 * Records a frame's render calls as a list of operations while folding their contents into one
 * 64-bit hash, then plays the list into another RenderBackend. After Begin empties the record,
 * each target, viewport, clear, scissor or draw call appends an Op and mixes its kind and values
 * into m_hash, so order counts as well as content. Instances and index ranges are copied into two
 * arrays shared by the draws, which hold offsets into them. Replay walks the operations in order,
 * rebuilds the spans from those offsets and can confine drawing to one rectangle.
 */
#include "engine/render/FrameRecord.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// m_edits is not reset here: Draw mixes in its next value for a mesh with pending edits, and a
// restart would give two such frames the same number. Both flags are reset, so a change to either
// has to come after Begin.
void FrameRecord::Begin() {
    m_ops.clear();
    m_instances.clear();
    m_ranges.clear();
    m_ignoredEdits.clear();
    m_hash = 0xcbf29ce484222325ull;
    m_meshContents = false;
    m_instancesHashed = true;
}

void FrameRecord::Bytes(const void* data, size_t size) {
    // Four lanes of eight bytes: a frame sums up thousands of instances and vertices, and
    // one chain of multiplies would wait on itself.
    constexpr uint64_t kPrime = 0x100000001b3ull;
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = m_hash;
    if (size >= 32) {
        // Each lane starts from the running hash altered differently, so the same word counts
        // differently in each. For example, 45 bytes take one round here, then one 8-byte word and
        // five single bytes below.
        uint64_t lane[4] = {h, h ^ 0x9e3779b97f4a7c15ull, h ^ 0xc2b2ae3d27d4eb4full,
                            h ^ 0x165667b19e3779f9ull};
        for (; size >= 32; size -= 32, p += 32)
            for (int i = 0; i < 4; ++i) {
                uint64_t w;
                // Copied out because p need not be aligned for a 64-bit read.
                std::memcpy(&w, p + 8 * i, 8);
                lane[i] = (lane[i] ^ w) * kPrime;
                // A multiply carries only towards higher bits; this brings them back down to the
                // low ones.
                lane[i] ^= lane[i] >> 29;
            }
        for (const uint64_t l : lane)
            h = (h ^ l) * kPrime;
    }
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * kPrime;
        h ^= h >> 29;
    }
    for (; size > 0; --size, ++p)
        h = (h ^ *p) * kPrime;
    m_hash = h;
}

void FrameRecord::Mix(uint64_t value) {
    Value(value);
}

void FrameRecord::BeginTarget(const Texture* target, Int2 size) {
    Op op;
    op.kind = Kind::Target;
    // Only the pointer is kept, so the texture must live until the last Replay.
    op.target = target;
    op.size = size;
    m_ops.push_back(op);
    Value(static_cast<int>(Kind::Target));
    Value(target ? target->id : 0);
    Value(size);
}

void FrameRecord::SetViewport(int x, int y, int width, int height) {
    Op op;
    op.kind = Kind::Viewport;
    op.x = x;
    op.y = y;
    op.width = width;
    op.height = height;
    m_ops.push_back(op);
    const int v[5] = {static_cast<int>(Kind::Viewport), x, y, width, height};
    Value(v);
}

void FrameRecord::Clear(const Color* color, bool depth) {
    Op op;
    op.kind = Kind::Clear;
    op.hasColor = color != nullptr;
    if (color) op.color = *color;
    op.depth = depth;
    m_ops.push_back(op);
    Value(static_cast<int>(Kind::Clear));
    Value(op.color);
    // Colour with depth gives 3, colour alone 2, depth alone 1.
    Value(static_cast<int>(op.hasColor) * 2 + static_cast<int>(depth));
}

void FrameRecord::SetScissor(const Rect* rect) {
    Op op;
    op.kind = Kind::Scissor;
    op.hasRect = rect != nullptr;
    if (rect) op.rect = *rect;
    m_ops.push_back(op);
    Value(static_cast<int>(Kind::Scissor));
    Value(op.rect);
    Value(static_cast<int>(op.hasRect));
}

int FrameRecord::Draw(const DrawCommand& c, const SceneLight& light) {
    Op op;
    op.kind = Kind::Draw;
    op.command = c;
    op.light = light;
    // An offset rather than a pointer, as later draws grow m_instances and may move it.
    op.first = m_instances.size();
    op.count = c.instances.size();
    m_instances.insert(m_instances.end(), c.instances.begin(), c.instances.end());
    op.rangeFirst = m_ranges.size();
    op.rangeCount = c.ranges.size();
    m_ranges.insert(m_ranges.end(), c.ranges.begin(), c.ranges.end());
    m_ops.push_back(op);

    Value(static_cast<int>(Kind::Draw));
    const Mesh& mesh = *c.mesh;
    if (m_meshContents) {
        Bytes(mesh.vertices.data(), mesh.vertices.size() * sizeof(Vertex));
        Bytes(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
    } else {
        // Id and revision stand in for the vertex data, which spares reading it all.
        Value(mesh.id);
        Value(mesh.revision);
    }
    // Vertices edited in place wait for the backend without a new revision: such a frame
    // always differs, and the backend takes the edits as it draws.
    if (mesh.editsPending() &&
        std::find(m_ignoredEdits.begin(), m_ignoredEdits.end(), &mesh) == m_ignoredEdits.end())
        Value(++m_edits);
    Value(c.texture ? c.texture->id : 0);
    Value(c.texture ? c.texture->revision : 0);
    const int flags[6] = {static_cast<int>(c.shader), c.blend,           c.depthTest, c.depthWrite,
                          c.material != nullptr,      c.colorInInstances};
    Value(flags);
    if (c.material) {
        Value(c.material->color);
        for (const auto& [key, value] : c.material->floats()) {
            Bytes(key.data(), key.size());
            Value(value);
        }
    }
    // The count is mixed in even when the instance bytes are left out.
    Value(c.instances.size());
    if (m_instancesHashed) Bytes(c.instances.data(), c.instances.size() * sizeof(InstanceData));
    Value(c.ranges.size());
    Bytes(c.ranges.data(), c.ranges.size() * sizeof(IndexRange));
    Value(c.viewProjection);
    Value(light);
    // Nothing is drawn yet; Replay returns the backend's counts.
    return 0;
}

// The new ranges go at the end and the old ones stay unused until Begin, so other draws' offsets
// hold. `ranges` must not point into m_ranges, which the insert may move.
void FrameRecord::SetRanges(size_t op, std::span<const IndexRange> ranges) {
    m_ops[op].rangeFirst = m_ranges.size();
    m_ops[op].rangeCount = ranges.size();
    m_ranges.insert(m_ranges.end(), ranges.begin(), ranges.end());
}

int FrameRecord::Replay(RenderBackend& to, const Rect* limit) const {
    int calls = 0;
    const auto cut = [&](const Rect& r) {
        // With a limit of 0 to 100 across, a rectangle at x 80 and 40 wide keeps 80 to 100, width
        // 20. One starting at 150 would get width -50, so it is held at 0.
        const float x0 = std::max(r.x, limit->x), y0 = std::max(r.y, limit->y);
        const float x1 = std::min(r.xMax(), limit->xMax()), y1 = std::min(r.yMax(), limit->yMax());
        return Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    };
    // Covers operations that come before the first recorded scissor.
    if (limit) to.SetScissor(limit);
    for (const Op& op : m_ops) {
        switch (op.kind) {
            case Kind::Target:
                to.BeginTarget(op.target, op.size);
                break;
            case Kind::Viewport:
                to.SetViewport(op.x, op.y, op.width, op.height);
                break;
            case Kind::Clear:
                to.Clear(op.hasColor ? &op.color : nullptr, op.depth);
                break;
            case Kind::Scissor:
                if (limit) {
                    // A recorded "no scissor" becomes the limit itself, or drawing would spill
                    // outside it.
                    const Rect r = op.hasRect ? cut(op.rect) : *limit;
                    to.SetScissor(&r);
                } else {
                    to.SetScissor(op.hasRect ? &op.rect : nullptr);
                }
                break;
            case Kind::Draw: {
                DrawCommand c = op.command;
                // The recorded spans point at the caller's storage, which may be gone by now.
                c.instances =
                    std::span<const InstanceData>(m_instances.data() + op.first, op.count);
                c.ranges =
                    std::span<const IndexRange>(m_ranges.data() + op.rangeFirst, op.rangeCount);
                calls += to.Draw(c, op.light);
                break;
            }
        }
    }
    if (limit) to.SetScissor(nullptr);
    return calls;
}

}  // namespace engine
