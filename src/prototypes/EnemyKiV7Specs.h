// The V7 test agent's tuning asset ("ML-KI/Specifications/EnemyKiV7Specs"), refused when a value
// is outside its range, naming the asset and the field.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

class EnemyKiV7SpecsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EnemyKiV7Specs {
public:
    static constexpr const char* kResourcePath = "ML-KI/Specifications/EnemyKiV7Specs";

    int32_t decisionsPerEpisode = 1000;       // 1 to 10000
    float notOnAsphaltPenaltyFactor = 0.0f;   // 0 to 10
    float wallCollisionPenalty = 0.02f;       // 0 to 10
    int32_t differenceMaxToTargetSpeed = 15;  // 0 to 100, m/s

    static EnemyKiV7Specs Load(const std::string& resourcePath = kResourcePath);
    static EnemyKiV7Specs FromJson(const nlohmann::json& document, const std::string& source);
};
