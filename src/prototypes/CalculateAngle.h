// Test component: logs, once per rendered frame, the signed angle from its own heading to a target.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class CalculateAngle : public engine::Component {
public:
    engine::ObjectRef cp;  // the target

    void onFrame() override;
    // Degrees (-180..180) about world up from lookVector (flattened) to pos2 - pos1 (flattened);
    // draws both as 10 m rays from pos1 (red: heading, green: target).
    static float CalculateNormalizedAngeleToCheckpoint(const glm::vec3& pos1, const glm::vec3& pos2,
                                                       const glm::vec3& lookVector);
    float LastAngle() const { return lastAngle_; }

private:
    float lastAngle_ = 0.0f;
};
