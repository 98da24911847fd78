// A curve of Hermite keys over time, for tuning tables set by hand (a torque over speed, a turn
// response over input). Outside its keys it holds the first or last value; an empty curve is 0.
//
// JSON form (curves written into scenes and template files):
//   {"keys": [{"time": 0, "value": 200}, {"time": 50, "value": 300, "inTangent": 0, "outTangent": -2}]}
// A key without tangents is flat (both 0). Keys may come in any order, but no two at one time.
#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key (value per unit of time)
    float outTangent = 0.0f;  // slope leaving the key
};

class Curve {
public:
    Curve() = default;
    // Keys in any order; they are kept sorted by time. Throws std::invalid_argument on a
    // non-finite number or two keys at one time.
    explicit Curve(std::vector<CurveKey> keys);
    // Flat-tangent keys from (time, value) pairs.
    static Curve fromPoints(std::initializer_list<std::pair<float, float>> points);
    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); held outside.
    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // A constant curve over [timeStart, timeEnd].
    static Curve Constant(float timeStart, float timeEnd, float value);

    // Reads the JSON form; `source` names the file in the error (std::invalid_argument) on bad data.
    static Curve fromJson(const nlohmann::json& json, std::string_view source);
    nlohmann::json toJson() const;

    float Evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }

private:
    std::vector<CurveKey> keys_;
};

}  // namespace engine
