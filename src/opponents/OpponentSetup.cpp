/*
 * Gets an opponent ready to drive in two steps. Prepare needs no car: it loads the route options
 * and the policy for a map and direction into a plan. Configure then takes that plan and a car,
 * draws a route option and hands the same routes and option to the supervisor and the driver
 * agent. Problems they detect are logged and reported as an empty plan or false.
 */
#include "opponents/OpponentSetup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ml/PolicyModel.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KIUtils.h"
#include "opponents/KiController.h"
#include "opponents/KiBrains.h"
#include "opponents/MainKiInference.h"

std::optional<OpponentSetup::Plan> OpponentSetup::Prepare(AvailableMaps map, RaceDirection direction, int participantId) {
    const int d = direction == RaceDirection::REVERSED ? 1 : 0;
    Plan plan;
    // One handler covers both loads, so a caller tests only the returned optional, whether the
    // routes or the policy failed.
    try {
        auto routes = std::make_shared<RouteOptions>(KIUtils::LoadKiCheckpoints(map, d));
        if (routes->empty()) {
            engine::Log::error("Opponent {}: {} direction {} has no usable route option; no opponent is built",
                               participantId, enumName(map), d);
            return std::nullopt;
        }
        plan.routes = std::move(routes);
        const std::string slot = KIUtils::MainKiBrainSlot(map, d);
        plan.brain = KiBrains::LoadPolicy(slot, KiBrains::Load().PathOf(slot));
        if (plan.brain->provenance().trainer == "hand-set")
            engine::Log::warning("Opponent {}: the policy of slot {} is a hand-set stand-in (steer at the target, full "
                                 "throttle), not a trained policy",
                                 participantId, slot);
    } catch (const std::exception& e) {
        engine::Log::error("Opponent {}: {}; no opponent is built", participantId, e.what());
        return std::nullopt;
    }
    return plan;
}

bool OpponentSetup::Configure(EnemyControlKi& car, const Plan& plan, AvailableMaps map, RaceDirection direction,
                              engine::Random& random) {
    engine::SceneObject* wrapper = car.kiSystem ? car.kiSystem->findChild("AV8_ML-Wrapper") : nullptr;
    auto* agent = wrapper ? wrapper->getComponent<MainKiInference>() : nullptr;
    if (!agent) {
        engine::Log::error("Opponent car {} has no driver agent on \"AV8_ML-Wrapper\"", car.internalName);
        return false;
    }
    // Prepare refuses an empty route list, so a plan from it has at least one option to draw.
    const int option = random.range(0, static_cast<int>(plan.routes->size()));
    const int firstTarget = KIUtils::FindStartCheckpointIndex((*plan.routes)[static_cast<size_t>(option)]);
    // kiSystem cannot be null here, since the agent was found through it. A missing supervisor is
    // tolerated: the agent is still set up and the result is still true.
    if (auto* supervisor = car.kiSystem->getComponent<KiController>()) {
        supervisor->SetKiCheckpointOptions(plan.routes);
        supervisor->Init(map, direction, option, car.vehicleModel);
    }
    agent->Init(plan.brain, plan.routes, option, firstTarget);
    return true;
}
