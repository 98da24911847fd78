/*
 * Plays single training episodes of a race opponent, each in a world of its own. The seed decides
 * track, level and the world's random numbers; the scene is loaded by map, and direction and level
 * are set on its spawner before the first frame. The first spawned car's agent then gets the
 * reward rule and runs until it reports a finished episode. TrackTrainingEnvironment wraps this
 * for the trainer and brings in the payment distance of the current generation.
 */
#include "train/TrackEpisodes.h"

#include <memory>
#include <stdexcept>

#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/PolicyModel.h"
#include "engine/ml/trainer/SeedMix.h"
#include "engine/physics/PhysicsWorld.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KISpawnerV8.h"
#include "scenes/TrainingScenes.h"
#include "vehicles/VehicleDatabase.h"

namespace train {

TrackEpisodeResult RunTrackEpisode(const EpisodeSetup& setup, const engine::PolicyModel& policy, uint64_t episodeSeed) {
    if (setup.tracks.empty() || setup.levels.empty()) throw std::invalid_argument("training episode: no track or level");
    TrackEpisodeResult result;
    // Track and level come from the same stream in this order; swapping the two draws would change
    // what every seed plays.
    engine::Random draw(engine::mixSeed(episodeSeed, {0}));
    result.track = setup.tracks[static_cast<size_t>(draw.range(0, static_cast<int>(setup.tracks.size())))];
    result.level = setup.levels[static_cast<size_t>(draw.range(0, static_cast<int>(setup.levels.size())))];

    engine::EngineOptions options;
    options.seed = engine::mixSeed(episodeSeed, {1});
    engine::Engine world(options);
    // Layers and their collisions are each engine's own; a worker thread starts without the game's.
    registerGameLayers();
    engine::PhysicsWorld physics(world);
    engine::AgentRuntime runtime;
    world.addSystem(runtime);
    // The candidate drives through the runtime, as a connected trainer's policy would; the world
    // ends before the call returns, so the policy outlives it.
    runtime.setTrainerPolicy(MainKi::kBehaviourName,
                             std::shared_ptr<const engine::PolicyModel>(&policy, [](const engine::PolicyModel*) {}));

    // The scene name carries the map alone, so the spawner has to be told the direction
    // separately.
    world.scenes().load(trainingSceneName(result.track.map));
    auto* spawner = world.find("KISpawnerV8")->getComponent<KISpawnerV8>();
    // Set between loading and the first frame, after which the cars are expected to exist.
    spawner->direction = result.track.direction;
    spawner->diifficulies_specs = result.level;
    spawner->checkpointMarkerTemplate.clear();  // nobody looks at them here
    world.runFrame();
    const auto trackName = enumName(result.track.map) + (result.track.direction == RaceDirection::NORMAL ? " normal" : " reversed");
    if (spawner->AllAgents().empty()) throw std::runtime_error("training: no training car could be spawned on " + trackName);
    EnemyControlKi* car = spawner->AllAgents().front();
    result.car = VehicleDatabase::GetInternalModelName(car->vehicleModel);
    auto* agent = car->mlWrapper->getComponent<MainKiTraining>();
    agent->trackName = trackName;
    agent->SetRewardRule(setup.rule);

    // Every decision either crosses or counts toward the dawdling limit, so an episode is bounded;
    // the limit here only guards against a fault in that reasoning.
    const int option = static_cast<int>(spawner->Routes()->front().size());
    // Without a goal in the rule, the first route's length less one is used: 12 checkpoints make a
    // goal of 11.
    const int goal = setup.rule.goalCrossings > 0 ? setup.rule.goalCrossings : option - 1;
    // With that goal, 100 decisions between checkpoints and 5 fixed updates per decision, the
    // limit is 13 x 100 x 5 + 1000 = 7500 fixed steps. The cast comes first so that the product is
    // computed in 64 bits.
    const int64_t limit = static_cast<int64_t>(goal + 2) * agent->Specs.maxDecisionBetweenCheckpoints *
                              agent->Specs.numberOfFixedUpdatesBetweenDecisions + 1000;
    while (agent->completedEpisodes() == 0) {
        // Reports a track where no episode can begin by its real cause, instead of stepping on
        // until the limit blames an episode that did not end.
        if (agent->StartFailed() && agent->LastEpisodeEnd() == MainKiTraining::EpisodeEnd::FailedStart &&
            agent->CompletedTrainingEpisodes() == 0)
            throw std::runtime_error("training: no episode can start on " + trackName +
                                     " (no route option holds a recoverable checkpoint)");
        if (world.time().fixedStepCount > limit) throw std::runtime_error("training: an episode on " + trackName + " did not end");
        world.runFrame();
    }
    result.reward = agent->lastEpisodeReward();
    result.fixedSteps = static_cast<int>(world.time().fixedStepCount);
    result.crossings = agent->LastEpisodeCrossings();
    result.end = agent->LastEpisodeEnd();
    // The runtime is destroyed before the world, being declared later, so it is taken out first.
    world.removeSystem(runtime);
    return result;
}

engine::EpisodeResult TrackTrainingEnvironment::runEpisode(const engine::PolicyModel& policy, uint64_t episodeSeed) {
    // Loaded once per episode, so a new value applies from the next episode on; without a shared
    // value the setup's own distance stays. As this writes to setup_, one environment must not run
    // two episodes at the same time.
    if (paidWithin_) setup_.rule.paidWithin_m = paidWithin_->load();
    const TrackEpisodeResult r = RunTrackEpisode(setup_, policy, episodeSeed);
    return {r.reward, r.fixedSteps};
}

}  // namespace train
