// Mass layout of a body from its solid shapes: the mass spread by volume, the centre of mass and
// the inertia tensor on its principal axes. Pure arithmetic, no physics engine.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct MassElement {
    float volume = 0.0f;               // m^3
    glm::vec3 unitInertia{0.0f};       // inertia per kilogram about the shape's own axes (m^2)
    glm::vec3 center{0.0f};            // in the body frame
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // shape axes in the body frame
};

struct PrincipalInertia {
    glm::vec3 diagonal{0.0f};  // kg m^2
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // principal axes in the body frame
};

// Shapes' volumes and inertias per kilogram. Sizes in metres; boxes by full edge lengths;
// capsules by radius and total length (caps included) along their local y axis.
MassElement boxMass(const glm::vec3& size);
MassElement sphereMass(float radius);
MassElement capsuleMass(float radius, float height);

// Volume-weighted centre of the elements; the origin when they have no volume.
glm::vec3 centerOfVolume(const std::vector<MassElement>& elements);
// Inertia about `centerOfMass` of `mass` spread over the elements by volume. Without volume the
// body counts as a 1 m cube of that mass.
PrincipalInertia computeInertia(const std::vector<MassElement>& elements, float mass, const glm::vec3& centerOfMass);
// A symmetric matrix as R diag(d) R^T with R a proper rotation (Jacobi sweeps; a diagonal matrix
// keeps the identity rotation, so axis-aligned bodies keep their axes).
PrincipalInertia diagonalize(const glm::mat3& symmetric);

}  // namespace engine
