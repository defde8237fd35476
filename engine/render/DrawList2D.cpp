/*
 * Collects screen rectangles into textured meshes, sharing a mesh where the painting order allows
 * it. A quad goes through Current(), which finds or opens a batch by texture, uv unit and clip,
 * and then Add(), which appends its geometry and records the area it covers. Quads given in
 * texture pixels keep pixel uvs until Finish() divides them by the texture size, so that call
 * belongs after the adding and before the meshes are used. Clear() empties the list but keeps its
 * batches for the next filling.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

void DrawList2D::Clear() {
    for (int i = 0; i < m_used; ++i) {
        Batch& b = *m_batches[size_t(i)];
        // Drops the list's hold on the texture, while the cleared vectors keep their capacity for
        // reuse.
        b.texture.reset();
        b.mesh.vertices.clear();
        b.mesh.indices.clear();
        b.finished = 0;
        b.areas.clear();
    }
    m_used = 0;
    m_quads = 0;
    m_clips.clear();
}

namespace {

// A pixel's worth of margin: quads that only touch may share edge pixels once filtered.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kMargin = 1;
    // With heights that overlap, an area ending at x 10 meets one starting at 10.5 (10.5 < 11) but
    // not one starting at 11.
    return a.x < b.xMax() + kMargin && b.x < a.xMax() + kMargin && a.y < b.yMax() + kMargin &&
           b.y < a.yMax() + kMargin;
}

}  // namespace

DrawList2D::Batch& DrawList2D::Current(const std::shared_ptr<const Texture>& texture, bool pixelUv,
                                       const Rect& screen) {
    const bool clipped = !m_clips.empty();
    const Rect clip = clipped ? m_clips.back() : Rect{};
    // Back through the batches until one of this kind, or one the quad would be drawn over
    // (then it has to come after it). Only a few back: long lists stay linear.
    constexpr int kLookBack = 16;
    for (int i = m_used - 1; i >= 0 && i >= m_used - kLookBack; --i) {
        Batch& b = *m_batches[size_t(i)];
        // Tested before the overlap: a quad added to this batch is drawn after what the batch
        // already holds, and the later batches passed on the way do not touch it, so the painting
        // order holds.
        if (b.texture == texture && b.pixelUv == pixelUv && b.clipped == clipped &&
            (!clipped || b.clip == clip))
            return b;
        if (std::any_of(b.areas.begin(), b.areas.end(),
                        [&](const Rect& a) { return Overlap(a, screen); }))
            break;
    }
    // Allocates only when every kept batch is in use. Each batch has its own allocation, so
    // growing the vector does not move the others.
    if (m_used == static_cast<int>(m_batches.size()))
        m_batches.push_back(std::make_unique<Batch>());
    Batch& b = *m_batches[size_t(m_used++)];
    b.texture = texture;
    b.clipped = clipped;
    b.clip = clip;
    b.pixelUv = pixelUv;
    b.finished = 0;
    b.areas.clear();
    b.mesh.name = "#UI";
    return b;
}

void DrawList2D::AddQuad(const Rect& s, const Rect& uv, Color color,
                         const std::shared_ptr<const Texture>& texture) {
    // Left out before Current() is asked, so an empty quad cannot open a batch.
    if (s.width <= 0 || s.height <= 0) return;
    Add(Current(texture, false, s), s, uv, color);
}

void DrawList2D::AddQuadPixels(const Rect& s, const Rect& pixels, Color color,
                               const std::shared_ptr<const Texture>& texture) {
    if (s.width <= 0 || s.height <= 0) return;
    // Without a texture there is no size to divide by, so the quad goes to a batch that Finish()
    // skips; Finish() relies on this when it reads the texture's size.
    Add(Current(texture, texture != nullptr, s), s, pixels, color);
}

void DrawList2D::Finish() {
    for (int i = 0; i < m_used; ++i) {
        Batch& b = *m_batches[size_t(i)];
        if (!b.pixelUv) continue;
        const float w = static_cast<float>(std::max(1, b.texture->width));
        const float h = static_cast<float>(std::max(1, b.texture->height));
        std::vector<Vertex>& v = b.mesh.vertices;
        // The finished count marks the vertices already divided, so a second call after more quads
        // converts only the new ones. On a texture 256 wide, a u of 64 becomes 0.25.
        for (; b.finished < v.size(); ++b.finished)
            v[b.finished].uv = {v[b.finished].uv.x / w, v[b.finished].uv.y / h};
    }
}

void DrawList2D::Add(Batch& b, const Rect& s, const Rect& uv, Color color) {
    Mesh& m = b.mesh;
    // Indices count from the vertices already in the mesh: the second quad has base 4 and gets the
    // triangles 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const Vec3 n{0, 0, 1};
    m.vertices.push_back({{s.x, s.y, 0}, n, {uv.x, uv.y}, color});
    m.vertices.push_back({{s.xMax(), s.y, 0}, n, {uv.xMax(), uv.y}, color});
    m.vertices.push_back({{s.xMax(), s.yMax(), 0}, n, {uv.xMax(), uv.yMax()}, color});
    m.vertices.push_back({{s.x, s.yMax(), 0}, n, {uv.x, uv.yMax()}, color});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + k);
    ++m_quads;
    // Joined into the last area when they touch (a line of glyphs, a sliced image's pieces).
    if (!b.areas.empty() && Overlap(b.areas.back(), s)) {
        // The joined area is a bounding box and may cover gaps between quads. That can only cause
        // an extra batch, not a wrong painting order.
        Rect& a = b.areas.back();
        const float x0 = std::min(a.x, s.x), y0 = std::min(a.y, s.y);
        a = {x0, y0, std::max(a.xMax(), s.xMax()) - x0, std::max(a.yMax(), s.yMax()) - y0};
    } else {
        b.areas.push_back(s);
    }
}

void DrawList2D::AddSliced(const Rect& s, const std::shared_ptr<const Texture>& texture,
                           const Rect& border, Color color, float borderScale) {
    // Without a usable size the border cannot be turned into uvs, so the rectangle is drawn as one
    // stretched quad.
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        AddQuad(s, {0, 0, 1, 1}, color, texture);
        return;
    }
    const float tw = static_cast<float>(texture->width);
    const float th = static_cast<float>(texture->height);
    // The border's x and y are the left and first-row insets, its width and height the opposite
    // ones. Insets of 8 on a texture 64 wide cut at 0.125 and 0.875.
    const float us[4] = {0, border.x / tw, 1 - border.width / tw, 1};
    const float vs[4] = {0, border.y / th, 1 - border.height / th, 1};
    Sliced(s, texture, false, us, vs, border, color, borderScale);
}

void DrawList2D::AddSlicedPixels(const Rect& s, const std::shared_ptr<const Texture>& page,
                                 const Rect& p, const Rect& border, Color color,
                                 float borderScale) {
    const float us[4] = {p.x, p.x + border.x, p.xMax() - border.width, p.xMax()};
    const float vs[4] = {p.y, p.y + border.y, p.yMax() - border.height, p.yMax()};
    Sliced(s, page, page != nullptr, us, vs, border, color, borderScale);
}

void DrawList2D::Sliced(const Rect& s, const std::shared_ptr<const Texture>& texture, bool pixelUv,
                        const float (&us)[4], const float (&vs)[4], const Rect& border, Color color,
                        float borderScale) {
    // Borders shrink evenly when the rectangle is smaller than they are.
    const float k = std::max(0.0f, borderScale);
    // With a scale of 1, borders of 20 and 20 in a width of 30 get the factor 30 / 40 = 0.75, so
    // each takes 15 and the middle column vanishes. The inner max avoids dividing by zero when
    // there are no borders.
    const float sx = k * std::min(1.0f, s.width / std::max(1.0f, k * (border.x + border.width)));
    const float sy = k * std::min(1.0f, s.height / std::max(1.0f, k * (border.y + border.height)));
    const float xs[4] = {s.x, s.x + border.x * sx, s.xMax() - border.width * sx, s.xMax()};
    const float ys[4] = {s.y, s.y + border.y * sy, s.yMax() - border.height * sy, s.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Skips the rows and columns that a zero border or a shrunken middle leaves empty.
            if (piece.width <= 0 || piece.height <= 0) continue;
            Add(Current(texture, pixelUv, piece), piece,
                {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, color);
        }
}

void DrawList2D::PushClip(const Rect& r) {
    Rect clip = r;
    if (!m_clips.empty()) {
        const Rect& o = m_clips.back();
        const float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
        const float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
        // Clips that do not meet give a size of zero, not a negative one. The result is still
        // pushed, so each push keeps its matching pop.
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    m_clips.push_back(clip);
}

void DrawList2D::PopClip() {
    // A pop with no clip left does nothing.
    if (!m_clips.empty()) m_clips.pop_back();
}

}  // namespace engine
