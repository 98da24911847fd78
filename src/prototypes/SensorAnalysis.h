// The earlier sensor driver's radar: 20 rays against the track borders (layer "KI Raycast",
// tag "RaceTrack") whose aversions fade by 0.3 per call once a border is out of sight, and an
// opponent radar over given opponent states; turned into steering desires for keeping off the
// borders, overtaking and keeping off opponents at the side. The ray yaws are drawn anew on
// each call from the run's generator.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "prototypes/KIResult.h"
#include "prototypes/SensorAversionCalculator.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine
class DEPRECATEDVehicle;

class SensorAnalysis {
public:
    struct DesireOCP {
        float desire = 0.0f;
        float totalDesires = 0.0f;
    };
    struct SensorAnalysisResult {
        float desire_Steer_SideCrashProtection = 0.0f;
        float desire_Steer_Overtake = 0.0f;
        DesireOCP desire_Steer_OpponentCrashProtection;
        float desire_Brake = 0.0f;
        bool error = false;
    };
    // [0] world position, [1] world velocity.
    using OpponentState = std::vector<glm::vec3>;

    static constexpr float sectorMiddles[11] = {0, 6, 11, 18, 27, 38, 50, 65, 80, 110, 180};

    SensorAnalysis(engine::RigidBody* rigidbody, const DEPRECATEDVehicle* vehicle);

    SensorAnalysisResult Analyse(const engine::Transform& currentTransform, const std::vector<OpponentState>& opponentStates,
                                 int participantID);
    std::map<int, KIRaycastResult> TrackRadarAnalysis(const engine::Transform& transform);
    // `direction` in the transform's frame; `offset` a point in it.
    KIRaycastResult ReadTrackRadarSensor(const engine::Transform& transform, const glm::vec3& offset,
                                         const glm::vec3& direction, float maxDistance, float angle);
    std::vector<KIOpponentDetectionResult> OpponentRadarAnalysis(const engine::Transform& currentTransform,
                                                                 const std::vector<OpponentState>& opponentStates);
    void CalculateAllAversions(const std::map<int, KIRaycastResult>& trackRadarResults,
                               const std::vector<KIOpponentDetectionResult>& opponentRadarResults, float currentVelocity);
    float CalculateDesire_Track_CrashProtection();
    DesireOCP CalculateDesire_Opponent_CrashProtection();
    float CalculateDesire_Opponent_Overtake();

    engine::RigidBody* rigidbody;
    const DEPRECATEDVehicle* vehicle;
    uint32_t layerMask_RaceTrack;
    float lastDesireRadarSideCrashProtection = 0.0f;
    float lastDesire_Overtake = 0.0f;
    float lastDesireOpponentCrashProtection = 0.0f;
    std::map<int, float> RadarAversions;
    std::vector<SensorAversionCalculator::KIOpponentAversion> OpponentAversionsInFrontOfMe;
    std::vector<SensorAversionCalculator::KIOpponentAversion> OpponentAversionsAtSideOfMe;
    // The last call's rays, for drawing them.
    std::map<int, KIRaycastResult> lastTrackRadar;
};
