#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// An RGBA8 image. Pixel rows run bottom to top, as GL reads them. The renderer keeps a
/// GPU copy and uploads again when `revision` changes. A render texture has no pixels
/// of its own: cameras and blits draw into it on the GPU.
struct Texture {
    Texture();
    std::string path;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, empty for a render texture
    bool renderTarget = false;
    bool filter = true;  // linear sampling; off for pixel art
    uint64_t id;
    uint64_t revision = 0;
    /// Rows [changedFrom, changedTo) hold every change made since revision `changedSince`
    /// (an atlas page taking in pictures): a GPU copy of that revision or a later one takes
    /// only those rows. ~0: no such record, the whole texture goes up.
    uint64_t changedSince = ~0ull;
    int changedFrom = 0, changedTo = 0;

    /// A blank image of the given size, every pixel `rgba`.
    static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba = 0xFFFFFFFFu);
};

/// Textures by resource path (PNG files of the package), cached. Null with an error line
/// when the path names no file; the placeholder, with one error line, when the file is no
/// readable PNG or its size is past the limits (the package's, and the GPU's).
class Textures {
public:
    static std::shared_ptr<const Texture> Load(std::string_view path);
    /// What is drawn for a texture that cannot be: a small checkerboard.
    static std::shared_ptr<const Texture> Placeholder();
    /// The longest side the GPU takes (GL_MAX_TEXTURE_SIZE); 0 or less: no GPU limit.
    static void SetDeviceMaxSide(int side);
    /// The longest side a texture may have: the package's limit, and the GPU's.
    static int MaxSide();
    /// Empty when a PNG of this size may load; else why not. `where` starts the text.
    static std::string CheckSize(int width, int height);
    /// Decodes PNG bytes (only PNG: stb_image's other readers are not for package files);
    /// `where` names them in error lines.
    static std::shared_ptr<Texture> Decode(std::string_view bytes, const std::string& where);
    /// Writes rows given top to bottom as a PNG file; false when it cannot be written.
    static bool WritePng(const std::string& file, int width, int height,
                         const std::vector<uint8_t>& rgbaTopDown);
    /// A plain white 1 x 1 texture, for materials without one.
    static std::shared_ptr<const Texture> White();
    static void Clear();
};

/// Render textures lent out for a while and taken back, as effects and video surfaces use
/// them. A released texture of the same size is handed out again.
class RenderTextures {
public:
    static std::shared_ptr<Texture> GetTemporary(int width, int height);
    static void ReleaseTemporary(const std::shared_ptr<Texture>& texture);
    static void Clear();
};

}  // namespace engine
