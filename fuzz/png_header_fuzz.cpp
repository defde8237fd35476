// A PNG: its header is read before its data, so any bytes either are refused with one
// error line or decode to a picture within the limits, of the size the header gives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/PackageSettings.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool limited = [] {
        engine::Log::Subscribe([](const engine::LogMessage&) {});  // not to stderr
        engine::MediaLimits limits;
        limits.texturePixels = 256 * 256;  // a decode stays cheap
        engine::PackageSettings::SetMediaLimits(limits);
        return true;
    }();
    (void)limited;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int width = 0, height = 0;
    const bool png = engine::Sprites::ReadPngSize(bytes, width, height);
    if (png && (width < 1 || height < 1)) fuzz::Fail("a PNG header of no size");
    const auto texture = engine::Textures::Decode(bytes, "fuzz");
    if (!texture) return 0;
    if (static_cast<long long>(texture->width) * texture->height > 256 * 256 ||
        texture->pixels.size() != static_cast<size_t>(texture->width) * texture->height * 4)
        fuzz::Fail("a picture past the limits or of another size");
    if (png && (texture->width != width || texture->height != height))
        fuzz::Fail("a picture of another size than its header");
    return 0;
}
