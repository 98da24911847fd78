// What the race scene builder does for a computer opponent beyond building its car: the routes of
// the track and direction, a random route option with its start checkpoint as the first target,
// and the trained policy. Everything is checked before the car is built, so an opponent that could
// not drive is never put on the grid.
#pragma once

#include <memory>
#include <optional>

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "opponents/RouteOptions.h"

namespace engine {
class PolicyModel;
class Random;
}  // namespace engine
class EnemyControlKi;

class OpponentSetup {
public:
    struct Plan {
        SharedRouteOptions routes;
        std::shared_ptr<const engine::PolicyModel> brain;
    };

    // The routes and policy of a track and direction; nothing (with the reason logged, naming the
    // opponent's participant ID) when no usable route option or no policy could be loaded.
    static std::optional<Plan> Prepare(AvailableMaps map, RaceDirection direction, int participantId);
    // Hands a freshly built opponent its route option (drawn from `random`), first target and policy.
    // Returns false, with an error, for a car without its agent.
    static bool Configure(EnemyControlKi& car, const Plan& plan, AvailableMaps map, RaceDirection direction,
                          engine::Random& random);
};
