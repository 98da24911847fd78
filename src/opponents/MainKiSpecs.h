// The opponent agent's tuning asset ("ML-KI/Specifications/EnemyKiV8Specs"), shared by every
// opponent and the training agent. Values outside the ranges below are refused when the asset is
// read, naming the asset and the field: a distance of 0 would divide the distance observation by
// zero and a cadence of 0 would never decide.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

class MainKiSpecsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MainKiSpecs {
public:
    static constexpr const char* kResourcePath = "ML-KI/Specifications/EnemyKiV8Specs";

    // A field left out of the asset keeps the value below.
    int32_t numberOfFixedUpdatesBetweenDecisions = 5;  // 1 to 30
    int32_t maxDecisionBetweenCheckpoints = 100;       // 1 to 2000
    float maxDistanceToCheckpoint = 5.0f;              // 1 to 20, metres
    float rewardMultiplier = 2.0f;                     // 0 to 10
    float toSlowPenalty = 0.1f;                        // 0 to 1; nothing reads it
    float distanceBetweenCheckpoints = 0.0f;           // 1 to 200, metres: the route spacing
    bool observationLogOn = false;
    int32_t differenceMaxToTargetSpeed = 15;           // 0 to 100, m/s
    bool endEpisodeLogOn = false;

    // Throws MainKiSpecsError naming `source` and the first bad field (wrong type, unknown member,
    // out of range) and engine::ResourceError for a missing asset.
    static MainKiSpecs Load(const std::string& resourcePath = kResourcePath);
    static MainKiSpecs FromJson(const nlohmann::json& document, const std::string& source);
};
