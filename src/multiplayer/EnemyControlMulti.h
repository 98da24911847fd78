// The other phone's car in a two-player race: it takes the newest driving report, converts its
// time stamp with the clock offset, carries the reported state to the present with the simplified
// car model (EnemyStateSimulation), and steers its own body with forces and a yaw torque toward
// where that state will be 0.2 s ahead. A car that has heard nothing yet holds its grid pose.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/RaceIdHolder.h"
#include "engine/core/ObjectRef.h"
#include "multiplayer/DrivingInfo02.h"
#include "vehicles/VehicleBaseControl.h"

class BluetoothConnectionHooks;

class EnemyControlMulti : public VehicleBaseControl, public RaceIdHolder {
public:
    static constexpr int64_t TIME_OF_ESS_DEFAULT = -1;
    // Reports that cannot come from a car on a track are dropped whole.
    static constexpr float kMaxReportDistance_m = 10000.0f;
    static constexpr float kMaxReportSpeed_mps = 150.0f;
    static constexpr float kMaxReportAngularSpeed_radps = 50.0f;
    // The estimate is carried forward in steps of at most this, and never further than
    // kMaxExtrapolation_ms past the newest report: a lost link must not send it off the map.
    static constexpr float kMaxSimulationStep_s = 0.02f;
    static constexpr int64_t kMaxExtrapolation_ms = 1000;
    // Physics steps further apart than this were a pause or a stall: the time between is held,
    // not travelled.
    static constexpr int64_t kHoldGap_ms = 250;

    int32_t raceID = 0;
    glm::vec3 posESS{0.0f};
    glm::quat rotESS{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocityESS{0.0f};
    glm::vec3 angVelocityESS{0.0f};
    int64_t timeOfESS = TIME_OF_ESS_DEFAULT;  // local Clock ms the estimate stands for
    MessageStructs::DrivingInfo02 latestDrivingInfomation;  // send time converted to local time
    int64_t timeOfForcedRespawn = -1;
    int32_t lastUnpackedMsgNr = -1;
    glm::vec3 posESS_Aim{0.0f};
    glm::quat rotESS_Aim{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocityESS_Aim{0.0f};
    glm::vec3 angVelocityESS_Aim{0.0f};
    float deltaTimeFuturePredicition = 0.2f;  // s
    glm::vec3 posESS_debug{0.0f};
    glm::quat rotESS_debug{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 posESS_debug_aim{0.0f};
    glm::quat rotESS_debug_aim{1.0f, 0.0f, 0.0f, 0.0f};

    void ReCalcInertiaTensor() override;
    void Initialise() override { timeOfESS = TIME_OF_ESS_DEFAULT; }
    void FetchInput() override {}
    void RunNaturalDriftPhysicsModel() override;
    ControlClass GetControlClass() const override { return ControlClass::EnemyControlMulti; }
    void SetRaceID(int32_t id) override { raceID = id; }

    // Whether a report was unpacked since the car was made.
    bool HasReport() const { return lastUnpackedMsgNr >= 0; }
    // Checks a report and makes it safe to use (inputs clamped to -1..1, rotation normalised);
    // false when it cannot describe a car: non-finite, too far, too fast, spinning too fast.
    static bool SanitiseReport(MessageStructs::DrivingInfo02& report);

private:
    void FetchAndUnpack();
    void Unpack(MessageStructs::DrivingInfo02 report, bool loopBack);
    BluetoothConnectionHooks* Link();
    void ProbeGround();
    void PhysicsStanding();
    void PhysicsRacing();
    void CarryEstimateTo(int64_t now_ms);

    engine::ComponentRef<BluetoothConnectionHooks> link_;
    int64_t lastStep_ms_ = -1;  // Clock ms of the previous physics step
};
