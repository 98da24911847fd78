// A sphere collider. Template type "SphereCollider": "radius" (metres, default 0.5), "center", and
// the material and trigger properties of "BoxCollider".
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f));
    Shape shape() const override { return Shape::Sphere; }

    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    float radius_;
};

}  // namespace engine
