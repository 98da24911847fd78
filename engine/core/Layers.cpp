/*
 * Translates between layer names, indexes and bit masks by scanning a small table. The table comes
 * from perEngine, so the answer for a name depends on which engine is running. define refuses a
 * name held by another layer, which is why the scan can stop at its first match.
 */
#include "engine/core/Layers.h"

#include <array>
#include <stdexcept>

#include "engine/core/PerEngine.h"

namespace engine {
namespace {

// Per engine: a world on a training thread names its layers without touching another's.
struct LayerNames {
    std::array<std::string, Layers::kCount> table = [] {
        std::array<std::string, Layers::kCount> t{};
        // Slots not named here, 3 and 6 to 31, hold empty strings, which mean unnamed.
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
};

std::array<std::string, Layers::kCount>& names() { return perEngine<LayerNames>().table; }

}  // namespace

void Layers::define(int index, std::string name) {
    if (index < 0 || index >= kCount) throw std::invalid_argument("layer index out of range: " + std::to_string(index));
    // Giving a layer its present name again is allowed. An empty name yields -1 here, so it passes
    // and clears the layer's name.
    const int existing = nameToLayer(name);
    if (existing >= 0 && existing != index)
        throw std::invalid_argument("layer name already used by layer " + std::to_string(existing) + ": " + name);
    names()[static_cast<size_t>(index)] = std::move(name);
}

int Layers::nameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed slot, 3 in the starting table.
    if (name.empty()) return -1;
    const auto& table = names();
    for (int i = 0; i < kCount; ++i)
        if (table[static_cast<size_t>(i)] == name) return i;
    return -1;
}

int Layers::require(std::string_view name) {
    const int index = nameToLayer(name);
    if (index < 0) throw std::invalid_argument("unknown layer: " + std::string(name));
    return index;
}

const std::string& Layers::layerToName(int index) {
    static const std::string empty;
    if (index < 0 || index >= kCount) return empty;
    return names()[static_cast<size_t>(index)];
}

uint32_t Layers::mask(std::initializer_list<std::string_view> layerNames) {
    uint32_t result = 0;
    for (auto name : layerNames) {
        const int index = nameToLayer(name);
        // Unknown names add no bit. With the starting names, "Water" and "UI" give 16 + 32 = 48.
        if (index >= 0) result |= bit(index);
    }
    return result;
}

}  // namespace engine
