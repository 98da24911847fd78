/*
 * Plays single recovery episodes, each in a world built for it and dropped afterwards. Scenes are
 * first registered under names made from map and direction. RunLostKiEpisode then draws a track
 * from its seed, loads the scene of that name and steps frames until the agent reports a finished
 * episode. The trainer's policy is lent to the runtime rather than copied, and the training
 * environment passes on just the reward and the step count.
 */
#include "train/LostKiEpisodes.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "core/AvailableMaps.h"
#include "core/GameLayers.h"
#include "core/MapDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/PolicyModel.h"
#include "engine/ml/trainer/SeedMix.h"
#include "engine/physics/PhysicsRayCaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "prototypes/KISpawnerLostKi.h"
#include "prototypes/LostKI.h"
#include "testbench/LostKiScene.h"
#include "train/TrainingConfig.h"

namespace train {
namespace {

// Each map here gets one scene per direction, twelve in all; an episode on a map missing from the
// list finds no scene registered by this code.
constexpr AvailableMaps kRouteTracks[] = {AvailableMaps::Map_004, AvailableMaps::Hills, AvailableMaps::Desert,
                                          AvailableMaps::Port, AvailableMaps::BrisasCircuit, AvailableMaps::PellusCircuit};

// Registration and loading both go through this function, so the two names agree; the suffix keeps
// a map's two directions apart.
std::string sceneName(const TrackDirection& t) {
    return "LostKiTraining_" + MapDatabase::GetSceneName(t.map) + (t.direction == RaceDirection::NORMAL ? "_0" : "_1");
}

}  // namespace

void RegisterLostKiScenes() {
    static std::once_flag once;
    // Threads that arrive while the first call is still registering wait for it, so none goes on
    // to load from a half-filled registry.
    std::call_once(once, [] {
        for (AvailableMaps map : kRouteTracks)
            for (RaceDirection direction : {RaceDirection::NORMAL, RaceDirection::REVERSED})
                engine::SceneRegistry::add(sceneName({map, direction}), [map, direction](engine::Scene& scene) {
                    // This runs when the scene is loaded, long after the loops have ended, which
                    // is why map and direction are captured by value.
                    engine::Resources::instantiate("Maps/" + MapDatabase::GetSceneName(map) + "/Track");
                    LostKiScene::Build(scene, map, direction, KiMode::TRAINING, false).numberOfAgents = 1;
                });
    });
}

LostKiEpisodeResult RunLostKiEpisode(const std::vector<TrackDirection>& tracks, const engine::PolicyModel& policy,
                                     uint64_t episodeSeed) {
    if (tracks.empty()) throw std::invalid_argument("LostKI episode: no track");
    RegisterLostKiScenes();
    LostKiEpisodeResult result;
    // Stream 0 picks the track and stream 1 seeds the world, so further draws here would not shift
    // the random numbers inside the world.
    engine::Random draw(engine::mixSeed(episodeSeed, {0}));
    result.track = tracks[static_cast<size_t>(draw.range(0, static_cast<int>(tracks.size())))];

    engine::EngineOptions options;
    options.seed = engine::mixSeed(episodeSeed, {1});
    engine::Engine world(options);
    registerGameLayers();
    engine::PhysicsWorld physics(world);
    engine::PhysicsRayCaster rays;
    engine::AgentRuntime runtime;
    runtime.setRayCaster(&rays);
    world.addSystem(runtime);
    // The world ends before the call returns, so the policy outlives it.
    runtime.setTrainerPolicy(LostKI::kBehaviourName,
                             std::shared_ptr<const engine::PolicyModel>(&policy, [](const engine::PolicyModel*) {}));
    world.scenes().load(sceneName(result.track));
    // The spawner's agents are read after one frame has run; an empty list at that point is
    // reported as a failed spawn.
    world.runFrame();
    const std::string trackName = TrackDirectionName(result.track);
    auto* spawner = world.find("KISpawnerLostKi")->getComponent<KISpawnerLostKi>();
    LostKI* agent = spawner->Agents().empty() ? nullptr : spawner->Agents().front().get();
    if (!agent) throw std::runtime_error("LostKI training: no lost car could be spawned on " + trackName);

    // Every episode ends by the agent's own rules within its decision limit; the limit here only
    // guards against a fault in them.
    const int64_t limit = static_cast<int64_t>(agent->_specs.maxDecisionStepsPerEpisode + 50) *
                              agent->_specs.numberOfFixedUpdatesBetweenDecisions + 2000;
    // With 100 decisions per episode and 5 fixed updates between them, the limit is (100 + 50) x 5
    // + 2000 = 2750 fixed steps.
    while (agent->completedEpisodes() == 0) {
        if (world.time().fixedStepCount > limit)
            throw std::runtime_error("LostKI training: an episode on " + trackName + " did not end");
        world.runFrame();
    }
    result.reward = agent->lastEpisodeReward();
    result.fixedSteps = static_cast<int>(world.time().fixedStepCount);
    result.decisions = static_cast<int>(agent->decisionCount());
    // Without a first target the result keeps its defaults, false and -1.
    if (agent->FirstTargetTime()) {
        result.reachedTarget = true;
        result.firstTarget_s = *agent->FirstTargetTime();
    }
    // The runtime is declared after the world and so destroyed before it; it is taken out while
    // both still exist.
    world.removeSystem(runtime);
    return result;
}

engine::EpisodeResult LostKiTrainingEnvironment::runEpisode(const engine::PolicyModel& policy, uint64_t episodeSeed) {
    const LostKiEpisodeResult r = RunLostKiEpisode(tracks_, policy, episodeSeed);
    return {r.reward, r.fixedSteps};
}

}  // namespace train
