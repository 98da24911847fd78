// One point of an opponent's route: a position, the horizontal direction the route goes on in,
// the 60 m crossing line through it at right angles, and the flags that make it a respawn point,
// a route choice, a height-conditioned jump or the lap line.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "opponents/Pair.h"
#include "opponents/SerializableVector3.h"

class KiCheckpoint {
public:
    using Line = Pair<glm::vec3, glm::vec3>;

    // Half the crossing line's length, metres.
    static constexpr float kHalfLineLength = 30.0f;

    KiCheckpoint() : KiCheckpoint(glm::vec3(0.0f), glm::vec3(0.0f), false, false, false, false) {}
    // With `flatten` the point sits at height 1 and the normal loses its vertical part. Numbers are
    // given by whoever makes a list of them (the route reader counts from 0 per file), never by a
    // process-wide counter, so routes read on several threads at once number the same way.
    KiCheckpoint(const glm::vec3& position, const glm::vec3& normal, bool flatten, bool possibleRecoverCheckpoint,
                 bool conditionCheckpoint, bool startAndTargetCheckpoint, int32_t index = 0);

    static glm::vec3 FlattenPosition(const glm::vec3& position, float y) { return {position.x, y, position.z}; }
    static glm::vec3 FlattenNormal(const glm::vec3& normal, float y) { return {normal.x, y, normal.z}; }
    // (position + 30 p, position - 30 p) with p the unit vector (-normal.z, 0, normal.x); a normal
    // without a horizontal part (length 1e-5 or less) collapses the line onto the position.
    static Line CreateLineOrthogonalToCheckpoint(const glm::vec3& normal, const glm::vec3& position);
    void UpdateOrtogonalLine();
    // The half-plane test: on the line or beyond it along the horizontal normal, heights ignored.
    bool HasCrossedLine(const glm::vec3& point) const;
    // The normal (blue, 10 m) and the crossing line (red) for one frame, in the debug view.
    void DrawCheckpointLines() const;

    const glm::vec3& Position() const { return position; }
    void SetPosition(const glm::vec3& p) { position = p; }
    const glm::vec3& Normal() const { return normal; }
    void SetNormal(const glm::vec3& n) { normal = n; }
    SerializableVector3 SerializablePosition() const { return SerializableVector3(position); }
    void SetSerializablePosition(const SerializableVector3& v) { position = v.ToVector(); }
    SerializableVector3 SerializableNormal() const { return SerializableVector3(normal); }
    void SetSerializableNormal(const SerializableVector3& v) { normal = v.ToVector(); }

    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    Line orthogonalLine;
    int32_t index = 0;
    bool possibleRecoverCheckpoint = false;
    bool decisionCheckpoint = false;
    bool conditionCheckpoint = false;
    bool startAndTargetCheckpoint = false;
    Pair<int32_t, int32_t> conditionAlternativeCheckpoint{0, 0};  // (route option, checkpoint)
};
