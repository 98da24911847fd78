// What the track's trigger elements report to the scene's map controller. The map controller
// component implements it; the elements find it on the scene object named "MapController".
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class IRaceController;
class RaceParticipant;

class IMapController : public engine::Component {
public:
    static constexpr const char* kObjectName = "MapController";

    // A car entered the checkpoint sensor with that index.
    virtual void RaceParticipantInCheckpoint(RaceParticipant& participant, int32_t checkpointIndex) = 0;
    // A car fell into water whose surface is at waterLevel (world height, metres); it is to be
    // respawned later at the given world pose.
    virtual void RaceParticipantInWater(RaceParticipant& participant, const glm::vec3& respawnPosition,
                                        const glm::quat& respawnRotation, float waterLevel) = 0;
    // The scene's race controller, which holds the current race; none until the builder wired it.
    virtual IRaceController* GetRaceController() const { return nullptr; }
};
