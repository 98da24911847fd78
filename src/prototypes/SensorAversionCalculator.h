// How much the earlier sensor driver wants to keep away from what its rays and opponent radar
// see: 0 (no concern) to 1 (turn away now).
#pragma once

#include <glm/vec3.hpp>

#include "prototypes/KIResult.h"

class DEPRECATEDVehicle;

class SensorAversionCalculator {
public:
    struct KIOpponentAversion {
        glm::vec3 direction{0.0f};
        float aversion = 0.0f;
        float risikoGebietBreite = 0.0f;  // width of the risk zone (m)
    };

    static float CalculateAversion_Radar_TrackBorders(const KIResult& result, float mySpeed);
    static KIOpponentAversion CalcAversion_Opponent_InFront(const KIOpponentDetectionResult& result, float mySpeed,
                                                            const DEPRECATEDVehicle& vehicle);
    static KIOpponentAversion CalcAversionOpponentAtSideOfMe(const KIOpponentDetectionResult& result, float mySpeed,
                                                             const DEPRECATEDVehicle& vehicle);
    static float CalcAversion(const KIRaycastResult& raycastResult, float clipDistance, float clipSpeed);
};
