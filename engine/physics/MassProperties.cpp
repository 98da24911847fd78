// Mass layout arithmetic for rigid bodies.
#include "engine/physics/MassProperties.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

// Turns simple shapes into the mass properties of a body. The shape functions give a volume and an
// inertia per unit of mass about the shape's own centre, taking sizes by absolute value.
// centerOfVolume averages the elements' centres by volume; computeInertia shares the body's mass
// out by volume, shifts the inertias to one common centre and sums them. diagonalize then reduces
// the sum to three principal moments and the rotation of their axes.
MassElement boxMass(const glm::vec3& size) {
    const glm::vec3 s = glm::abs(size);
    MassElement e;
    e.volume = s.x * s.y * s.z;
    e.unitInertia = glm::vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) / 12.0f;
    return e;
}

MassElement sphereMass(float radius) {
    const float r = std::abs(radius);
    MassElement e;
    e.volume = 4.0f / 3.0f * glm::pi<float>() * r * r * r;
    e.unitInertia = glm::vec3(0.4f * r * r);
    return e;
}

MassElement capsuleMass(float radius, float height) {
    const float r = std::abs(radius);
    // The height includes both caps: radius 0.5 and height 2 leave a cylinder of 1. A height below
    // the diameter is clamped to 0, which gives a plain sphere.
    const float h = std::max(0.0f, std::abs(height) - 2.0f * r);  // cylinder length
    const float cylinder = glm::pi<float>() * r * r * h;
    const float caps = 4.0f / 3.0f * glm::pi<float>() * r * r * r;
    MassElement e;
    e.volume = cylinder + caps;
    // A zero radius would make the two shares below 0 / 0.
    if (e.volume <= 0.0f) return e;
    const float mc = cylinder / e.volume;
    const float ms = caps / e.volume;
    const float axial = mc * r * r * 0.5f + ms * 0.4f * r * r;
    // Two half spheres about the capsule's centre: their own inertia plus the shift by h/2 + 3r/8.
    const float across = mc * (h * h / 12.0f + r * r / 4.0f) + ms * (0.4f * r * r + h * h / 4.0f + 3.0f * h * r / 8.0f);
    e.unitInertia = glm::vec3(across, axial, across);
    return e;
}

glm::vec3 centerOfVolume(const std::vector<MassElement>& elements) {
    float total = 0.0f;
    glm::vec3 sum(0.0f);
    for (const auto& e : elements) {
        total += e.volume;
        sum += e.center * e.volume;
    }
    return total > 0.0f ? sum / total : glm::vec3(0.0f);
}

PrincipalInertia computeInertia(const std::vector<MassElement>& elements, float mass, const glm::vec3& centerOfMass) {
    float total = 0.0f;
    for (const auto& e : elements) total += e.volume;
    // Without volume there is nothing to share the mass by, so the body gets the inertia of a unit
    // cube: m (1 + 1) / 12 = m / 6.
    if (total <= 0.0f) return {glm::vec3(mass / 6.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    glm::mat3 sum(0.0f);
    for (const auto& e : elements) {
        // Uniform density: volumes 1 and 3 in a body of mass 8 get 2 and 6.
        const float m = mass * e.volume / total;
        const glm::mat3 r = glm::mat3_cast(e.rotation);
        glm::mat3 local(0.0f);
        local[0][0] = e.unitInertia.x * m;
        local[1][1] = e.unitInertia.y * m;
        local[2][2] = e.unitInertia.z * m;
        const glm::vec3 d = e.center - centerOfMass;
        // Parallel axes: m (|d|^2 I - d d^T).
        const glm::mat3 shift = m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        sum += r * local * glm::transpose(r) + shift;
    }
    return diagonalize(sum);
}

// Jacobi's method: each rotation zeroes one off-diagonal pair, and v collects the rotations. The
// later ones disturb earlier zeros, hence the repeated sweeps, at most 32.
PrincipalInertia diagonalize(const glm::mat3& symmetric) {
    // a[row][col] in double for stable sweeps.
    double a[3][3];
    double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a[r][c] = 0.5 * (static_cast<double>(symmetric[c][r]) + symmetric[r][c]);
    for (int sweep = 0; sweep < 32; ++sweep) {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
        if (off <= 1e-24 * diag || off == 0.0) break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0.0) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // The smaller of the two possible tangents, so no turn exceeds 45 degrees. Equal
                // diagonals of 2 with 1 off the diagonal give theta 0 and t 1, and the moments
                // become 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < 3; ++k) {  // a <- a J
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {  // a <- J^T a
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {  // v <- v J
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
    glm::mat3 rot;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rot[c][r] = static_cast<float>(v[r][c]);  // columns are the axes
    // A quaternion cannot hold a reflection. Reversing one axis removes it and leaves the moments
    // as they are.
    if (glm::determinant(rot) < 0.0f) rot[2] = -rot[2];
    PrincipalInertia out;
    // The moments are not sorted; their order matches the columns of rot.
    out.diagonal = glm::vec3(static_cast<float>(a[0][0]), static_cast<float>(a[1][1]), static_cast<float>(a[2][2]));
    out.rotation = glm::normalize(glm::quat_cast(rot));
    return out;
}

}  // namespace engine
