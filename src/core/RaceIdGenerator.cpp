#include "core/RaceIdGenerator.h"

#include <limits>
#include <random>

int32_t generateRaceId() {
    std::random_device device;
    std::mt19937 generator(device());
    return std::uniform_int_distribution<int32_t>(0, std::numeric_limits<int32_t>::max())(generator);
}
