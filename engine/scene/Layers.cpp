/*
 * Keeps one table of 32 layer names, filled with the built-in ones on first use, and searches it
 * by index or name.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32> Defaults() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = Defaults();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots are empty strings: with the defaults, an empty name would otherwise match
    // layer 3.
    if (name.empty()) return -1;
    for (size_t i = 0; i < Names().size(); ++i)
        if (Names()[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static, so the reference returned for an out-of-range layer outlives the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : none;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::Reset() {
    Names() = Defaults();
}

}  // namespace engine
