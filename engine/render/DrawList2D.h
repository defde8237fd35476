#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct Texture;

/// Screen-space drawing for UI and text, in pixels with (0, 0) at the bottom left.
/// Quads are drawn as if in the order they are added: a quad joins an earlier batch of its
/// texture and clip when nothing drawn since covers any of its pixels, so the picture is
/// the same with fewer draw calls.
class DrawList2D {
public:
    struct Batch {
        std::shared_ptr<const Texture> texture;
        bool clipped = false;
        Rect clip;
        bool pixelUv = false;     // uvs in texture pixels until Finish
        Mesh mesh;                // reused from frame to frame, so its GPU buffer is too
        size_t finished = 0;      // vertices whose pixel uvs Finish has turned into coordinates
        std::vector<Rect> areas;  // screen rectangles covering its quads, touching ones joined
    };

    void Clear();
    /// `uv` in texture coordinates (0..1, v up); a null texture draws plain colour.
    void AddQuad(const Rect& screen, const Rect& uv, Color color,
                 const std::shared_ptr<const Texture>& texture);
    /// `pixels`: the part of `texture` in its pixels (rows from the bottom). They become
    /// texture coordinates at Finish, by the texture's size then: a glyph atlas that grows
    /// while the list fills leaves every earlier quad sampling the right pixels.
    void AddQuadPixels(const Rect& screen, const Rect& pixels, Color color,
                       const std::shared_ptr<const Texture>& texture);
    /// Turns the pixel uvs added so far into texture coordinates; the renderer calls it
    /// once the frame's passes are done, before it draws the list.
    void Finish();
    /// A nine-sliced image: `border` (left, bottom, right, top) in texture pixels keeps its
    /// size (times `borderScale` on the screen), the middle stretches. Borders wider than
    /// the rectangle shrink evenly.
    void AddSliced(const Rect& screen, const std::shared_ptr<const Texture>& texture,
                   const Rect& border, Color color, float borderScale = 1);
    /// The same for an image at `pixels` of `page` (an atlas page, uvs in its pixels until
    /// Finish): `border` in the image's pixels.
    void AddSlicedPixels(const Rect& screen, const std::shared_ptr<const Texture>& page,
                         const Rect& pixels, const Rect& border, Color color,
                         float borderScale = 1);
    /// Everything added until PopClip is cut to `rect` (intersected with the current one).
    void PushClip(const Rect& rect);
    void PopClip();

    int batchCount() const { return m_used; }
    Batch& batch(int i) { return *m_batches[size_t(i)]; }
    int quadCount() const { return m_quads; }
    /// The texture of the batch added to last; null when there is none or it is plain.
    const Texture* lastTexture() const {
        return m_used > 0 ? m_batches[size_t(m_used - 1)]->texture.get() : nullptr;
    }

private:
    Batch& Current(const std::shared_ptr<const Texture>& texture, bool pixelUv, const Rect& screen);
    void Sliced(const Rect& screen, const std::shared_ptr<const Texture>& texture, bool pixelUv,
                const float (&us)[4], const float (&vs)[4], const Rect& border, Color color,
                float borderScale);
    void Add(Batch& batch, const Rect& screen, const Rect& uv, Color color);

    std::vector<std::unique_ptr<Batch>> m_batches;
    int m_used = 0;
    int m_quads = 0;
    std::vector<Rect> m_clips;
};

}  // namespace engine
