// Box collider properties.
#include "engine/physics/BoxCollider.h"

namespace engine {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : size_(glm::abs(size)) { setCenter(center); }

// Sizes are compared without sign, so changing 2 to -2 does not cause a rebuild of the shape.
void BoxCollider::setSize(const glm::vec3& size) {
    if (glm::abs(size) == size_) return;
    size_ = glm::abs(size);
    shapeChanged();
}

}  // namespace engine
