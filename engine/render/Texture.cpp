#include "engine/render/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic, so textures made on different threads still get distinct ids; the first one is 1.
std::atomic<uint64_t> g_nextTextureId{1};

// What the graphics device takes, told by the backend that opened it; it outlives a reset.
struct TextureDevice {
    int maxSide = 0;  // 0: no device, or it did not say
};

int& DeviceMaxSide() {
    return EngineContext::Part<TextureDevice>(ResetStage::Services).maxSide;
}

// Forgotten by a process reset.
struct TextureCache {
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> cache;
};

std::map<std::string, std::shared_ptr<const Texture>, std::less<>>& Cache() {
    return EngineContext::Part<TextureCache>(ResetStage::Services, PartLife::UntilReset).cache;
}

// Render textures handed back for reuse; forgotten by a reset.
struct TemporaryPool {
    std::vector<std::shared_ptr<Texture>> free;
};

std::vector<std::shared_ptr<Texture>>& FreeTemporaries() {
    return EngineContext::Part<TemporaryPool>(ResetStage::Services, PartLife::UntilReset).free;
}

}  // namespace

Texture::Texture() : id(g_nextTextureId++) {}

int Textures::MaxSide() {
    const int side = PackageSettings::mediaLimits().textureSide;
    return DeviceMaxSide() > 0 ? std::min(side, DeviceMaxSide()) : side;
}

std::string Textures::CheckSize(int width, int height) {
    const MediaLimits& limits = PackageSettings::mediaLimits();
    const int side = MaxSide();
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width > side || height > side)
        return size + ", wider than the limit of " + std::to_string(side) + " a side";
    // Multiplied as long long because the product can pass the range of int: 50000 x 50000 is
    // 2500000000.
    if (static_cast<long long>(width) * height > limits.texturePixels)
        return size + ", more than the limit of " + std::to_string(limits.texturePixels) +
               " pixels";
    return {};
}

void Textures::SetDeviceMaxSide(int side) {
    DeviceMaxSide() = side;
}

std::shared_ptr<const Texture> Textures::Placeholder() {
    static const std::shared_ptr<const Texture> placeholder = [] {
        auto t = Texture::Solid(2, 2, 0xFF00FFFFu);
        // Byte offsets of pixels 1 and 2, which lie on a diagonal of the 2 x 2 image. Only red,
        // green and blue are darkened, so alpha stays 0xFF; the other two pixels stay magenta.
        for (size_t i : {4u, 8u})  // two dark squares of four
            t->pixels[i] = t->pixels[i + 1] = t->pixels[i + 2] = 0x20;
        // Without linear sampling the squares keep hard edges when the tiny image is stretched.
        t->filter = false;
        t->path = "#Placeholder";
        return t;
    }();
    return placeholder;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba) {
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Red sits in the highest byte and alpha in the lowest: 0xFF00FFFF is stored as FF 00 FF FF. A
    // height of 0 leaves the buffer empty and the loop does not run.
    for (size_t i = 0; i < t->pixels.size(); i += 4) {
        t->pixels[i] = static_cast<uint8_t>(rgba >> 24);
        t->pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
        t->pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
        t->pixels[i + 3] = static_cast<uint8_t>(rgba);
    }
    return t;
}

std::shared_ptr<Texture> Textures::Decode(std::string_view bytes, const std::string& where) {
    int w = 0, h = 0, channels = 0;
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, kSignature.size()) != kSignature) {
        Log::Error(where + ": not a PNG image");
        return nullptr;
    }
    // The header first: a small file may claim a huge picture.
    if (!stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &w, &h, &channels)) {
        Log::Error(where + ": not a readable image (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    if (const std::string refused = CheckSize(w, h); !refused.empty()) {
        Log::Error(where + ": " + refused);
        return nullptr;
    }
    // PNG rows come top to bottom while a Texture holds them bottom to top. The flag is stb_image
    // state outside this call, so it is set before each decode.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error(where + ": not a readable image (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    // The decode asked for 4 channels, so the buffer has 4 bytes a pixel even when the file has
    // fewer and `channels` says so. The pixels are copied, which lets stb's buffer be freed
    // straight away.
    t->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return t;
}

std::shared_ptr<const Texture> Textures::Load(std::string_view path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    const std::string where = "texture " + std::string(path);
    const Package* package = Package::Current();
    if (!package) {
        Log::Error(where + ": no package is open");
        return nullptr;
    }
    static constexpr std::string_view kPng[] = {".png"};
    // A failure is kept too, so that it is logged once, not at every frame that draws it.
    const auto file = package->Resolve(path, kPng);
    // An unresolved path is cached as null, and the lookup at the top then returns that null
    // without asking the package again. The exit for a missing package caches nothing, so such a
    // path can still load later.
    if (!file) return Cache().emplace(std::string(path), nullptr).first->second;
    const auto bytes = ReadFileBytes(*file);
    if (!bytes) Log::Error(where + ": cannot be read; a placeholder is drawn");
    auto texture = bytes ? Decode(*bytes, where + " (" + file->string() + ")") : nullptr;
    // Here the file exists but gave no texture, so the shared placeholder is cached under this
    // path. It keeps its own path, "#Placeholder".
    if (!texture) return Cache().emplace(std::string(path), Placeholder()).first->second;
    texture->path = std::string(path);
    Cache().emplace(std::string(path), texture);
    return texture;
}

bool Textures::WritePng(const std::string& file, int width, int height,
                        const std::vector<uint8_t>& rgba) {
    // The buffer must hold at least width * height * 4 bytes, since the writer reads that many;
    // extra bytes are ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

std::shared_ptr<const Texture> Textures::White() {
    static const std::shared_ptr<const Texture> white = Texture::Solid(1, 1);
    return white;
}

void Textures::Clear() {
    EngineContext::Drop<TextureCache>();
}

std::shared_ptr<Texture> RenderTextures::GetTemporary(int width, int height) {
    auto& free = FreeTemporaries();
    for (auto it = free.begin(); it != free.end(); ++it) {
        // Only an exact match of both sides is reused: a returned 256 x 128 texture does not serve
        // a request for 128 x 256. The texture leaves the pool while lent and keeps its id;
        // nothing here clears what was drawn into it.
        if ((*it)->width == width && (*it)->height == height) {
            auto t = *it;
            free.erase(it);
            return t;
        }
    }
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->renderTarget = true;
    return t;
}

void RenderTextures::ReleaseTemporary(const std::shared_ptr<Texture>& texture) {
    // Null and ordinary textures with pixels are ignored, so the pool holds render targets only.
    if (texture && texture->renderTarget) FreeTemporaries().push_back(texture);
}

void RenderTextures::Clear() {
    EngineContext::Drop<TemporaryPool>();
}

}  // namespace engine
