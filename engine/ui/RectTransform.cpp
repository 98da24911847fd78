// Rectangle placement and its Transform.
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Computes a rectangle from its parent's size by recursion up the parents, and keeps the
// Transform's local position matched to the anchored position. Sizes come from the stored
// placement values, while positions go through writeTransform, which records what it wrote so that
// anchoredPosition can later detect a direct move. Setters for anchors, pivot and size first take
// up such a move, then change their value and write again. A parent's resize reaches a child's
// Transform only when the child is synced, parents first. configure just stores values, and
// onCreate applies them.
RectTransform* RectTransform::parentRect() const {
    const SceneObject* p = object().parent();
    if (!p) return nullptr;
    // Which rectangle an object carries changes only with a component added, destroyed or freed,
    // and each of those moves the engine's components version.
    const uint64_t components = engine().componentsVersion();
    if (p != parentSeen_ || components != parentComponents_) {
        parentSeen_ = p;
        parentRect_ = p->getComponent<RectTransform>();
        parentComponents_ = components;
    }
    return parentRect_;
}

// A parent 400 wide, anchors 0.25 to 0.75 and a size delta of 20 give 400 * 0.5 + 20 = 220; a
// pivot of 0.5 then puts min at -110. Without a parent rectangle, or when driven by the canvas,
// the size is the size delta alone.
UiRect RectTransform::rect() const {
    glm::vec2 parentSize(0.0f);
    if (!drivenByCanvas_)
        if (const RectTransform* p = parentRect()) parentSize = p->rect().size;
    const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_ * size, size};
}

// The result is in the parent's local space, whose origin is the parent's pivot. For a parent 200
// wide with pivot 0.5, min is -100; anchors 0 and 1 with an own pivot of 0.25 give -100 + 200 *
// 0.25 = -50.
glm::vec2 RectTransform::anchorReference() const {
    const RectTransform* p = drivenByCanvas_ ? nullptr : parentRect();
    if (!p) return glm::vec2(0.0f);
    const UiRect pr = p->rect();
    const glm::vec2 anchorMinPoint = pr.min + pr.size * anchorMin_;
    const glm::vec2 anchorMaxPoint = pr.min + pr.size * anchorMax_;
    return anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * pivot_;
}

glm::vec2 RectTransform::anchoredPosition() const {
    // A direct move of the Transform since the last sync counts as a move of the anchored position.
    if (!hasWritten_) return anchoredPosition_;
    // If 110 was written for an anchored x of 10 and the Transform now stands at 130, the result
    // is 30.
    return anchoredPosition_ + (glm::vec2(transform().localPosition()) - written_);
}

void RectTransform::writeTransform() {
    const glm::vec2 local = anchorReference() + anchoredPosition_;
    const glm::vec3 old = transform().localPosition();
    // Placement is two-dimensional, so the depth set on the Transform is carried over.
    transform().setLocalPosition(glm::vec3(local, old.z));
    written_ = local;
    hasWritten_ = true;
}

void RectTransform::syncTransform() {
    if (drivenByCanvas_) return;  // the canvas places its own root
    // The direct move must be taken up before the write, which replaces both the Transform's
    // position and the record it is measured against.
    anchoredPosition_ = anchoredPosition();
    writeTransform();
}

void RectTransform::syncChain() {
    if (RectTransform* p = parentRect()) p->syncChain();
    syncTransform();
}

void RectTransform::setAnchorMin(glm::vec2 a) {
    // Read before the anchor changes, because writeTransform would otherwise overwrite a direct
    // move. The anchored position stays the same, so the element itself shifts with its anchors.
    anchoredPosition_ = anchoredPosition();
    anchorMin_ = a;
    writeTransform();
}
void RectTransform::setAnchorMax(glm::vec2 a) {
    anchoredPosition_ = anchoredPosition();
    anchorMax_ = a;
    writeTransform();
}
void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    anchoredPosition_ = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    writeTransform();
}
void RectTransform::setPivot(glm::vec2 p) {
    anchoredPosition_ = anchoredPosition();
    pivot_ = p;
    writeTransform();
}
void RectTransform::setSizeDelta(glm::vec2 s) {
    anchoredPosition_ = anchoredPosition();
    sizeDelta_ = s;
    writeTransform();
}
void RectTransform::setAnchoredPosition(glm::vec2 p) {
    // Replaces the position outright, so a direct move since the last write is dropped.
    anchoredPosition_ = p;
    if (!drivenByCanvas_) writeTransform();
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    glm::vec2 parentSize(0.0f);
    if (const RectTransform* p = parentRect(); p && !drivenByCanvas_) parentSize = p->rect().size;
    glm::vec2 s = sizeDelta_;
    // Solves the size formula in rect for the delta: with a parent 400 wide, anchors 0 and 1 and a
    // wanted size of 300, the delta is -100. A later resize of the parent changes the size again
    // unless the anchors coincide.
    s[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(s);
}

void RectTransform::setSize(glm::vec2 size) {
    setSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    setSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    // With both anchors at one point the parent's size drops out, so the delta is the full size.
    sizeDelta_ = size;
    anchoredPosition_ = anchoredPosition;
    hasWritten_ = false;
    writeTransform();
}

void RectTransform::stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    // Parent width 100 with insets 10 and 30 and pivot 0.5 gives size 60 and anchored x 10 * 0.5 -
    // 30 * 0.5 = -10. The pivot lands 40 from the left edge and the rectangle starts at 10. The
    // current pivot is used, so set it before calling this; changing it afterwards breaks the
    // insets.
    sizeDelta_ = -(insetMin + insetMax);
    // With the pivot p the pivot sits at insetMin + p * size from the parent's lower corner.
    anchoredPosition_ = insetMin * (glm::vec2(1.0f) - pivot_) - insetMax * pivot_;
    hasWritten_ = false;
    writeTransform();
}

void RectTransform::configure(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                              glm::vec2 sizeDelta, float rotationDegrees) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    pendingRotation_ = rotationDegrees;
    // Makes onCreate write the position, since nothing here touches the Transform.
    hasWritten_ = false;
}

void RectTransform::onCreate() {
    // Zero leaves the Transform's own rotation as it is.
    if (pendingRotation_ != 0.0f) setLocalRotationDegrees(pendingRotation_);
    if (!hasWritten_ && !drivenByCanvas_) writeTransform();
}

float RectTransform::localRotationDegrees() const {
    const glm::quat q = transform().localRotation();
    // A turn about z stores the cosine and sine of half the angle in w and z, hence the doubling:
    // 90 degrees has z equal to w, and atan2 gives 45.
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

void RectTransform::setLocalRotationDegrees(float degrees) {
    transform().setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    const UiRect r = rect();
    const glm::mat4 m = transform().localToWorld();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max().y), at(r.max().x, r.max().y), at(r.max().x, r.min.y)};
}

bool RectTransform::worldToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
    const glm::mat4 inv = transform().worldToLocal();
    // The point on the screen plane z = 0 maps to a line in local space; intersect with local z = 0.
    const glm::vec3 a = glm::vec3(inv * glm::vec4(screenPoint, 0.0f, 1.0f));
    // The w of 0 leaves translation out, so this is a pure direction.
    const glm::vec3 dir = glm::vec3(inv * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    if (std::abs(dir.z) < 1e-6f) {
        // The line runs parallel to the local plane, so it yields a point only if it already lies
        // in that plane. On failure `local` is left unwritten.
        if (std::abs(a.z) > 1e-4f) return false;
        local = glm::vec2(a);
        return true;
    }
    const glm::vec3 p = a - dir * (a.z / dir.z);
    local = glm::vec2(p);
    return true;
}

bool RectTransform::containsScreenPoint(glm::vec2 screenPoint) const {
    glm::vec2 local;
    // The conversion must come first, as `local` holds no value until it succeeds.
    return worldToLocal(screenPoint, local) && rect().contains(local);
}

}  // namespace engine
