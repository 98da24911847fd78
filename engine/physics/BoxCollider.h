// A box collider. Template type "BoxCollider":
//   "size": [x, y, z] full edge lengths, metres (default [1, 1, 1]); "center": [x, y, z] (default 0);
//   "isTrigger": bool; "friction", "restitution": numbers; "frictionCombine", "restitutionCombine":
//   "Average" | "Minimum" | "Multiply" | "Maximum".
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f), const glm::vec3& center = glm::vec3(0.0f));
    Shape shape() const override { return Shape::Box; }

    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

private:
    glm::vec3 size_;
};

}  // namespace engine
