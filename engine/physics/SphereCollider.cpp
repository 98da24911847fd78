// Sphere collider properties.
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

// Stores the radius as a magnitude, so -0.5 becomes 0.5, and setRadius skips shapeChanged() when
// that magnitude stays the same.
SphereCollider::SphereCollider(float radius, const glm::vec3& center) : radius_(std::abs(radius)) { setCenter(center); }

void SphereCollider::setRadius(float radius) {
    if (std::abs(radius) == radius_) return;
    radius_ = std::abs(radius);
    shapeChanged();
}

}  // namespace engine
