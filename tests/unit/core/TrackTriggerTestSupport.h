// Stand-ins for the map controller and a car control, so the track's trigger elements can be
// tested without a race. Participants are stand-in addresses: the elements only pass them on.
#pragma once

#include <cstdint>
#include <vector>

#include "core/IMapController.h"
#include "core/IRaceParticipantHolder.h"

namespace track_test {

struct CheckpointReport {
    RaceParticipant* participant;
    int32_t index;
};

struct WaterReport {
    RaceParticipant* participant;
    glm::vec3 respawnPosition;
    glm::quat respawnRotation;
    float waterLevel;
};

class FakeMapController : public IMapController {
public:
    void RaceParticipantInCheckpoint(RaceParticipant& participant, int32_t checkpointIndex) override {
        checkpoints.push_back({&participant, checkpointIndex});
    }
    void RaceParticipantInWater(RaceParticipant& participant, const glm::vec3& respawnPosition,
                                const glm::quat& respawnRotation, float waterLevel) override {
        water.push_back({&participant, respawnPosition, respawnRotation, waterLevel});
    }
    std::vector<CheckpointReport> checkpoints;
    std::vector<WaterReport> water;
};

class FakeCarControl : public engine::Component, public IRaceParticipantHolder {
public:
    explicit FakeCarControl(RaceParticipant* participant) : participant_(participant) {}
    RaceParticipant* GetRaceParticipant() const override { return participant_; }

private:
    RaceParticipant* participant_;
};

// Distinct, never dereferenced participant addresses.
inline RaceParticipant* standInParticipant(int which) {
    alignas(std::max_align_t) static unsigned char slots[4][16];
    return reinterpret_cast<RaceParticipant*>(&slots[which][0]);
}

}  // namespace track_test
