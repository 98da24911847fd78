// The one quad of an image.
#include "engine/ui/UiImage.h"

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiImage::populate(UiMesh& mesh, float /*pixelsPerUnit*/) const {
    const UiRect r = rectTransform().rect();
    UiQuad q;
    const glm::vec2 a = r.min, b = r.max();
    q.position = {glm::vec2(a.x, a.y), glm::vec2(a.x, b.y), glm::vec2(b.x, b.y), glm::vec2(b.x, a.y)};
    q.colour = colour;
    const auto& tex = sprite ? sprite : (material && material->texture ? material->texture : nullptr);
    if (tex) {
        mesh.texture = tex;
        q.uv = {glm::vec2(uvRect.x, uvRect.y), glm::vec2(uvRect.x, uvRect.w), glm::vec2(uvRect.z, uvRect.w),
                glm::vec2(uvRect.z, uvRect.y)};
    } else {
        // Plain images share the glyph atlas's white texel, so they batch with text.
        mesh.texture = GlyphAtlas::shared().texture();
        const glm::vec2 w = GlyphAtlas::shared().whiteUv();
        q.uv = {w, w, w, w};
    }
    mesh.quads.push_back(q);
}

}  // namespace engine
