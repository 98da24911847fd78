// Capsule collider properties.
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

// direction_ starts at a valid axis because setDirection compares against it. No record exists
// yet, so the setters only store their values here.
CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const glm::vec3& center)
    : radius_(std::abs(radius)), height_(std::abs(height)), direction_(1) {
    setDirection(direction);
    setCenter(center);
}

void CapsuleCollider::setRadius(float radius) {
    if (std::abs(radius) == radius_) return;
    radius_ = std::abs(radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (std::abs(height) == height_) return;
    height_ = std::abs(height);
    shapeChanged();
}

// The check comes before any change, so a rejected axis leaves the capsule as it was.
void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) throw std::invalid_argument("capsule direction must be 0, 1 or 2, not " + std::to_string(axis));
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

}  // namespace engine
