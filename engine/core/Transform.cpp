/*
 * Works out world poses on demand from the local pose and the parent chain. Nothing is cached, so
 * a change to a parent shows in its descendants at the next read, and a read costs more the deeper
 * the object sits. The world setters store only local values, converted through the parent's pose
 * at the time of the call.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    return p->transformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    if (!p) return localRotation_;
    // Normalized at each level so rounding errors do not build up along the chain.
    return glm::normalize(p->rotation() * localRotation_);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale_;
    // Multiplies axis by axis and ignores rotations between levels, so under a rotated, unevenly
    // scaled chain it is only an approximation.
    return p->lossyScale() * localScale_;
}

void Transform::setPosition(const glm::vec3& worldPosition) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::setRotation(const glm::quat& worldRotation) {
    const Transform* p = parent();
    // World is parent * local, so local is inverse(parent) * world; the order matters because
    // quaternions do not commute.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * worldRotation : worldRotation);
}

void Transform::setPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
    setPosition(worldPosition);
    setRotation(worldRotation);
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    // Scale, then rotate, then translate, as in localToWorld(). With scale 2, no rotation and
    // position (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0).
    const glm::vec3 own = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* p = parent();
    return p ? p->transformPoint(own) : own;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    const Transform* p = parent();
    const glm::vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    // Undoes transformPoint() in reverse, outermost parent first, then this object's translation,
    // rotation and scale.
    const glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 has no inverse; it gives 0 instead of infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

glm::vec3 Transform::transformVector(const glm::vec3& local) const {
    const glm::vec3 own = localRotation_ * (localScale_ * local);
    const Transform* p = parent();
    return p ? p->transformVector(own) : own;
}

}  // namespace engine
