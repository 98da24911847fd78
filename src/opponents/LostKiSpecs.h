// The recovery agent's tuning asset ("ML-KI/Specifications/LostKiSpecs"). Values outside the ranges
// below are refused when the asset is read, naming the asset and the field. The distance scale and
// the episode length start at 1, not 0: the distance observation and the speed reward divide by them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

class LostKiSpecsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LostKiSpecs {
public:
    static constexpr const char* kResourcePath = "ML-KI/Specifications/LostKiSpecs";

    int32_t numberOfFixedUpdatesBetweenDecisions = 5;  // 1 to 30
    int32_t distanceToTargetCheckpoint = 5;            // 0 to 30, metres
    int32_t distanceToTargetCheckpointInference = 15;  // 0 to 30, metres
    int32_t maxDistanceFromCheckpoint = 50;            // 1 to 100, metres
    int32_t maxDecisionStepsPerEpisode = 1000;         // 1 to 2000
    float angleForReachingCheckpoint = 45.0f;          // 0 to 180, degrees
    float maxDifferenceInY = 50.0f;                    // 0 to 50, metres
    bool observationLogOn = false;

    // Throws LostKiSpecsError naming `source` and the first bad field, engine::ResourceError for a
    // missing asset.
    static LostKiSpecs Load(const std::string& resourcePath = kResourcePath);
    static LostKiSpecs FromJson(const nlohmann::json& document, const std::string& source);
};
