#include "core/RaceIdGenerator.h"

#include "engine/core/Engine.h"

int32_t generateRaceId() { return generateRaceId(engine::Engine::current().random()); }

int32_t generateRaceId(engine::Random& random) {
    // The top 31 bits: every id from 0 to the largest int32, none negative.
    return static_cast<int32_t>(random.nextU64() >> 33);
}
