/*
 * Turns a resource path into a shared sprite record holding the file name, the pixel size from the
 * PNG header and the slicing border from the package settings. A load asks the cache first, then
 * resolves the path in the open package, reads the size and checks the border against it. No
 * pixels are decoded here.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Forgotten by a process reset.
struct SpriteCache {
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache;
};

std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Cache() {
    return EngineContext::Part<SpriteCache>(ResetStage::Services, PartLife::UntilReset).cache;
}

// The most significant byte comes first, so 00 00 01 40 gives 320.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The sprite's slicing edges from settings.json: "spriteBorders": {"UI/Box": [l, b, r, t]}.
void ReadBorder(Sprite& sprite) {
    const json::Node* all = PackageSettings::Root().Find("spriteBorders");
    const json::Node* entry = all ? all->Find(sprite.path) : nullptr;
    if (!entry) return;
    std::vector<float> v;
    // Opposite edges may meet but not overlap: on a sprite 64 pixels wide, left 40 with right 24
    // passes and 40 with 30 is refused. A refused entry leaves the border at zero, and the sprite
    // still loads.
    if (!ReadValue(*entry, v) || v.size() != 4 || *std::min_element(v.begin(), v.end()) < 0 ||
        v[0] + v[2] > float(sprite.width) || v[1] + v[3] > float(sprite.height)) {
        Log::Error("sprite " + sprite.path +
                   ": spriteBorders wants [left, bottom, right, top] pixels inside the image");
        return;
    }
    sprite.border = {v[0], v[1], v[2], v[3]};
}

}  // namespace

bool Sprites::ReadPngSize(std::string_view bytes, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int i = 0; i < 8; ++i)
        if (p[i] != kSignature[i]) return false;
    if (bytes.substr(12, 4) != "IHDR") return false;
    const uint32_t w = BigEndian32(p + 16);
    const uint32_t h = BigEndian32(p + 20);
    // The cap of 16777216 a side keeps both casts to int in range. The outputs are written only
    // once every check has passed.
    if (w == 0 || h == 0 || w > 1u << 24 || h > 1u << 24) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::shared_ptr<const Sprite> Sprites::Load(std::string_view path) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    const Package* package = Package::Current();
    if (!package) {
        Log::Error("sprite " + std::string(path) + ": no package is open");
        return nullptr;
    }
    static constexpr std::string_view kPng[] = {".png"};
    const auto file = package->Resolve(path, kPng);
    if (!file) return nullptr;
    const auto bytes = ReadFileBytes(*file);
    auto sprite = std::make_shared<Sprite>();
    sprite->path = std::string(path);
    sprite->file = file->string();
    if (!bytes || !ReadPngSize(*bytes, sprite->width, sprite->height)) {
        Log::Error("sprite " + std::string(path) + ": not a PNG image");
        return nullptr;
    }
    ReadBorder(*sprite);
    // Only successes are kept, so a path that failed is resolved and read again at the next call.
    Cache().emplace(std::string(path), sprite);
    return sprite;
}

void Sprites::Clear() {
    EngineContext::Drop<SpriteCache>();
}

}  // namespace engine
