// Normal draws from the engine's generator. Our own transform (Box-Muller), because the standard
// library's normal distribution may differ between implementations and training must not.
#pragma once

#include <cmath>

#include "engine/core/Random.h"

namespace engine {

// One draw from the standard normal distribution.
inline double gaussian(Random& random) {
    // 1 - u keeps the logarithm's argument in (0, 1].
    const double u1 = 1.0 - random.nextDouble();
    const double u2 = random.nextDouble();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

}  // namespace engine
