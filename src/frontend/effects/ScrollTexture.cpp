#include "frontend/effects/ScrollTexture.h"

#include <cmath>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

void ScrollTexture::registerScrollTextureComponent() {
    engine::ComponentRegistry::add(kTypeName, [](engine::PropertyBag& p) {
        auto c = std::make_unique<ScrollTexture>();
        c->speed = p.getVec2("speed", c->speed);
        return c;
    });
}

void ScrollTexture::onFrame() {
    engine::MeshRenderer* renderer = object().getComponent<engine::MeshRenderer>();
    if (!renderer) return;
    glm::vec2& offset = renderer->material().mainTextureOffset;
    offset += speed * engine().time().frameDeltaTime;
    // The texture repeats every unit: keeping the offset small keeps it exact over a long race.
    offset -= glm::floor(offset);
}
