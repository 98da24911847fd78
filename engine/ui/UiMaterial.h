// The material an interface graphic is drawn with: a colour, an optional texture and integer
// properties, among them the stencil settings that masks use ("_Stencil", "_StencilComp",
// "_StencilOp", "_StencilReadMask", "_StencilWriteMask", "_ColorMask"). A graphic inside a mask
// is drawn with a modified copy; a widget may modify that copy further (an inverted mask sets
// "_StencilComp" to 6, not equal).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/UiDrawList.h"

namespace engine {

class Texture;

struct UiMaterial {
    glm::vec4 colour{1.0f};
    std::shared_ptr<Texture> texture;  // used when the graphic has no texture of its own
    std::map<std::string, int, std::less<>> ints;

    int getInt(std::string_view name, int fallback = 0) const {
        auto it = ints.find(name);
        return it == ints.end() ? fallback : it->second;
    }
    void setInt(std::string_view name, int value) { ints[std::string(name)] = value; }
    bool hasInt(std::string_view name) const { return ints.find(name) != ints.end(); }

    static std::shared_ptr<UiMaterial> defaultMaterial() {
        static const auto m = std::make_shared<UiMaterial>();
        return m;
    }
};

}  // namespace engine
