// The Adam optimiser over a flat parameter vector, minimising: each step moves against the gradient.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct AdamSettings {
    float learningRate = 0.02f;
    float beta1 = 0.9f;
    float beta2 = 0.999f;
    float epsilon = 1e-8f;
};

class Adam {
public:
    Adam() = default;
    Adam(AdamSettings settings, size_t parameterCount);

    // parameters -= step(gradient); both of parameterCount values.
    void step(std::span<float> parameters, std::span<const double> gradient);

    const AdamSettings& settings() const { return settings_; }
    int64_t stepCount() const { return t_; }
    const std::vector<double>& firstMoment() const { return m_; }
    const std::vector<double>& secondMoment() const { return v_; }
    // Restores a saved state; throws std::invalid_argument when the sizes differ.
    void restore(int64_t stepCount, std::vector<double> firstMoment, std::vector<double> secondMoment);

private:
    AdamSettings settings_;
    int64_t t_ = 0;
    std::vector<double> m_;
    std::vector<double> v_;
};

}  // namespace engine
