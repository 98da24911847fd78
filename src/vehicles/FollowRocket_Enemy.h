// The copy of a rocket the other phone launched: it only shows what that phone reports, following
// the received poses (key 24) by dead reckoning, and explodes when the explosion message comes
// (VisuallyExplode, from the race controller) or by itself 7 s of game time after it was made.
#pragma once

#include <cstdint>
#include <optional>

#include "multiplayer/Rocket_Following_Data.h"
#include "vehicles/FollowRocket_Base.h"

class FollowRocket_Enemy : public FollowRocket_Base {
public:
    // The longest step of dead reckoning, s, and the longest it runs on past its last record, ms.
    static constexpr float kMaxReckoningStep_s = 0.1f;
    static constexpr int64_t kMaxReckoningPastRecord_ms = 1000;

    glm::vec3 posESS{0.0f};
    glm::vec3 velocityESS{0.0f};
    glm::quat rotESS{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<MessageStructs::Rocket_Following_Data> latestRocketData;
    int32_t lastUnpackedMsgNr = -1;
    int64_t timeOfESS = -1;  // local Clock ms; -1 until the first record

    bool IsEnemyCopy() const override { return true; }
    void VisuallyExplode(const glm::vec3& explosionSpeed) override;

    void Initialise() override;
    void RunFixedUpdate() override;

private:
    // The other phone's send time on this phone's clock; none without a known clock offset.
    std::optional<int64_t> LocalTimeOf(int64_t peerSendTime_ms) const;
    int64_t recordTime_ = -1;  // the applied record's send time on this phone's clock
};
