// The 32 named object layers, one table per engine (see PerEngine.h). The engine names the first
// few; the game names its own at start-up.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;

    // Names a layer; throws std::invalid_argument for an index outside 0..31 or a name already used elsewhere.
    static void define(int index, std::string name);
    // -1 when no layer has the name.
    static int nameToLayer(std::string_view name);
    // Throws std::invalid_argument for an unknown name, for callers that need the layer to exist.
    static int require(std::string_view name);
    static const std::string& layerToName(int index);
    static uint32_t mask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t bit(int index) { return 1u << static_cast<uint32_t>(index); }
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
};

}  // namespace engine
