// A fresh race id: a non-negative 32-bit integer drawn from the run's seeded generator, so a seed
// repeats a multiplayer run too. Only the server draws it; the id tells races apart, it guards nothing.
#pragma once

#include <cstdint>

namespace engine {
class Random;
}

int32_t generateRaceId();
int32_t generateRaceId(engine::Random& random);
