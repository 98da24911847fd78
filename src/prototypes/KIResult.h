// What the earlier sensors report: a plain result (distance, closing speed, hit), a radar ray's
// result with its angle, and an opponent's with its offset in the car's frame.
#pragma once

#include <glm/vec3.hpp>

class KIResult {
public:
    float distance = 0.0f;            // m
    float velocityDifference = 0.0f;  // m/s, negative when closing in
    bool hit = false;
};

class KIRaycastResult : public KIResult {
public:
    float angle = 0.0f;  // degrees, positive to the right

    KIRaycastResult() = default;
    explicit KIRaycastResult(bool hitSomething) { hit = hitSomething; }
    KIRaycastResult(bool hitSomething, float hitDistance, float closing, float rayAngle) : angle(rayAngle) {
        hit = hitSomething;
        distance = hitDistance;
        velocityDifference = closing;
    }
};

class KIOpponentDetectionResult : public KIResult {
public:
    glm::vec3 positionDifference{0.0f};  // the opponent's offset in the car's frame (m)
    bool distanceDecreasing = false;

    KIOpponentDetectionResult(float opponentDistance, float closing, const glm::vec3& offset, bool decreasing)
        : positionDifference(offset), distanceDecreasing(decreasing) {
        distance = opponentDistance;
        velocityDifference = closing;
        hit = true;
    }
};
