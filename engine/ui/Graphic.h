// The base of every drawn interface element (Image, Text): a colour, whether it takes touches,
// a material, and the quads it draws in its rectangle's local space. Selectables tint it (the
// button colour blocks); canvas groups fade it; masks clip it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiMaterial.h"

namespace engine {

class RectTransform;
class Texture;

struct UiQuad {
    std::array<glm::vec2, 4> position;  // local units: bottom-left, top-left, top-right, bottom-right
    std::array<glm::vec2, 4> uv;
    glm::vec4 colour{1.0f};
};

struct UiMesh {
    std::shared_ptr<Texture> texture;  // the shared glyph atlas (plain images use its white texel) or a sprite
    std::vector<UiQuad> quads;
};

class Graphic : public Component {
public:
    glm::vec4 colour{1.0f};
    bool raycastTarget = true;
    // Null: the default material.
    std::shared_ptr<UiMaterial> material;

    void onCreate() override;

    RectTransform& rectTransform() const;
    // The colour a selectable's transition multiplies in (white when none).
    glm::vec4 tint() const { return tint_; }
    void setTint(glm::vec4 tint) { tint_ = tint; }

    // Quads in local units; `pixelsPerUnit` is the canvas scale, so text is rasterised at the size it shows.
    virtual void populate(UiMesh& mesh, float pixelsPerUnit) const = 0;
    // The material actually drawn with: inside masks a copy with the stencil settings of its
    // depth; widgets override this to change that copy further.
    virtual std::shared_ptr<const UiMaterial> materialForRendering() const;

    // Masks (stencil) on the ancestors, not counting one on this object.
    int stencilDepth() const;

private:
    glm::vec4 tint_{1.0f};
};

}  // namespace engine
