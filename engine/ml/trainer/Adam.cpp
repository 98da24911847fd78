/*
 * Holds running averages of the gradient and its square, one pair per parameter, and scales every
 * update by them. A default-constructed object has room for no parameters.
 */
#include "engine/ml/trainer/Adam.h"

#include <cmath>
#include <stdexcept>

namespace engine {

Adam::Adam(AdamSettings settings, size_t parameterCount)
    : settings_(settings), m_(parameterCount, 0.0), v_(parameterCount, 0.0) {}

void Adam::step(std::span<float> parameters, std::span<const double> gradient) {
    if (parameters.size() != m_.size() || gradient.size() != m_.size())
        throw std::invalid_argument("Adam: parameter and gradient sizes differ from the optimiser's");
    // Counted before use: at t = 0 the divisor below would be zero.
    ++t_;
    const double b1 = settings_.beta1;
    const double b2 = settings_.beta2;
    // Corrects for moments that start at zero. With the defaults, a first gradient of 5 gives
    // moments 0.5 and 0.025, and a move of about 0.02, the learning rate.
    const double rate = settings_.learningRate * std::sqrt(1.0 - std::pow(b2, static_cast<double>(t_))) /
                        (1.0 - std::pow(b1, static_cast<double>(t_)));
    for (size_t i = 0; i < m_.size(); ++i) {
        m_[i] = b1 * m_[i] + (1.0 - b1) * gradient[i];
        v_[i] = b2 * v_[i] + (1.0 - b2) * gradient[i] * gradient[i];
        parameters[i] -= static_cast<float>(rate * m_[i] / (std::sqrt(v_[i]) + settings_.epsilon));
    }
}

void Adam::restore(int64_t stepCount, std::vector<double> firstMoment, std::vector<double> secondMoment) {
    // Checked before any assignment, so a mismatch leaves the state untouched.
    if (firstMoment.size() != m_.size() || secondMoment.size() != v_.size())
        throw std::invalid_argument("Adam: saved moments do not match the parameter count");
    t_ = stepCount;
    m_ = std::move(firstMoment);
    v_ = std::move(secondMoment);
}

}  // namespace engine
