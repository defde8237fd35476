#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <stb/stb_image.h>

namespace testing_support {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

inline bool ReadPng(const std::filesystem::path& file, Image& out) {
    int channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(file.c_str(), &out.width, &out.height, &channels, 4);
    if (!data) return false;
    out.rgba.assign(data, data + static_cast<size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return true;
}

// Share of pixels whose channels differ by more than `tolerance` (drivers round a little
// differently; a real fault moves whole shapes).
inline double DifferingShare(const Image& a, const Image& b, int tolerance) {
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        bool differs = false;
        for (size_t k = 0; k < 3; ++k)
            differs = differs || std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > tolerance;
        differing += differs;
    }
    return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

}  // namespace testing_support
