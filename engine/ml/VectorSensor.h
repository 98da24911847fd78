// The buffer an agent fills with its observations during one decision. Values are appended in
// call order; the policy sees them in that order, so an agent must always add the same values.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class VectorSensor {
public:
    void addObservation(float value) { values_.push_back(value); }
    void addObservation(int value) { values_.push_back(static_cast<float>(value)); }
    // A flag observation: 1 when set, 0 otherwise.
    void addObservation(bool value) { values_.push_back(value ? 1.0f : 0.0f); }
    void addObservation(const glm::vec2& v) { values_.insert(values_.end(), {v.x, v.y}); }
    void addObservation(const glm::vec3& v) { values_.insert(values_.end(), {v.x, v.y, v.z}); }
    void addObservation(const glm::quat& q) { values_.insert(values_.end(), {q.x, q.y, q.z, q.w}); }
    void addObservation(std::span<const float> values) { values_.insert(values_.end(), values.begin(), values.end()); }
    // Choice `index` of `range` as `range` values, a single 1 among 0s (all 0 when out of range).
    void addOneHotObservation(int index, int range);

    void clear() { values_.clear(); }
    int size() const { return static_cast<int>(values_.size()); }
    std::span<const float> values() const { return values_; }
    std::vector<float>& mutableValues() { return values_; }

private:
    std::vector<float> values_;
};

}  // namespace engine
