#include "train/Evaluation.h"

#include "train/TrainingConfig.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/GameLayers.h"
#include "core/MapDatabase.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/input/Input.h"
#include "testbench/DevRaceOptions.h"
#include "testbench/LineFollowingPhone.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/trainer/SeedMix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/storage/AtomicFile.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KIUtils.h"
#include "opponents/KISpawnerV8.h"
#include "opponents/KiController.h"
#include "opponents/MainKiInference.h"
#include "opponents/RespawnReason.h"
#include "scenes/TrainingScenes.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleSpawner.h"

namespace train {
namespace {

// Apart from every training seed (those derive from the configs' seeds through other streams).
constexpr uint64_t kEvaluationSeed = 0x45564C31;
constexpr double kLapLimit_s = 180.0;  // game time a lap may take before the trial is given up
constexpr RespawnReason kReasons[] = {RespawnReason::FELL_OF_MAP, RespawnReason::TOO_SLOW,
                                      RespawnReason::TOO_LONG_TOO_REACH_CHECKPOINT};

struct Trial {
    std::string car;
    std::vector<double> lapTimes_s;  // the timed laps finished
    bool finished = false;           // every timed lap
    int respawns[3] = {0, 0, 0};
    int lapRestarts = 0;
    Specification tuning;  // the policy car's, after its level and random factor
};

// Times laps by the crossing lines of the route the car follows: a lap ends each time the
// route's start checkpoint is crossed, the others crossed in order before it.
class LapTimer {
public:
    LapTimer(const RouteOption& option, int firstTarget, int start) : option_(option), target_(firstTarget), start_(start) {}
    // Returns true when this position completes a crossing of the start line.
    bool Step(const glm::vec3& position) {
        bool lap = false;
        // A respawn may put the car past a few lines at once; a handful per step catches up.
        for (int i = 0; i < 8 && option_[static_cast<size_t>(target_)].HasCrossedLine(position); ++i) {
            if (target_ == start_) lap = true;
            target_ = (target_ + 1) % static_cast<int>(option_.size());
        }
        return lap;
    }

private:
    const RouteOption& option_;
    int target_;
    int start_;
};

Trial RunPolicyTrial(const EvaluationRequest& request, const std::shared_ptr<const engine::PolicyModel>& policy, int k) {
    Trial trial;
    engine::Random draw(engine::mixSeed(kEvaluationSeed, {static_cast<uint64_t>(k), 0}));
    const AvailableVehicles vehicle = VehicleDatabase::GetRandomVehicle(draw);
    trial.car = VehicleDatabase::GetInternalModelName(vehicle);

    engine::EngineOptions options;
    options.seed = engine::mixSeed(kEvaluationSeed, {static_cast<uint64_t>(k), 1});
    engine::Engine world(options);
    registerGameLayers();
    engine::PhysicsWorld physics(world);
    engine::AgentRuntime runtime;
    world.addSystem(runtime);
    world.scenes().load(trainingSceneName(request.track.map));
    auto* spawner = world.find("KISpawnerV8")->getComponent<KISpawnerV8>();
    spawner->numberOfAgents = 0;
    spawner->checkpointMarkerTemplate.clear();

    const auto routes = std::make_shared<const RouteOptions>(
        KIUtils::LoadKiCheckpoints(request.track.map, static_cast<int>(request.track.direction)));
    if (routes->empty()) throw std::runtime_error("evaluate: no routes for " + TrackDirectionName(request.track));
    const int optionIndex = draw.range(0, static_cast<int>(routes->size()));
    const RouteOption& option = (*routes)[static_cast<size_t>(optionIndex)];
    const int start = KIUtils::FindStartCheckpointIndex(option);
    const int size = static_cast<int>(option.size());
    // Standing two checkpoints before the start line, as on a grid.
    const int placed = (start - 2 + size) % size;
    const KiCheckpoint& at = option[static_cast<size_t>(placed)];
    const glm::quat heading = engine::math::lookRotation(glm::vec3(at.normal.x, 0, at.normal.z), glm::vec3(0, 1, 0));
    auto* car = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
        vehicle, at.position + glm::vec3(0, 1, 0), heading, RaceParticipant::Purpose::ENEMY_SINGLE_KI,
        AvailabeMaterials::BLUE, false, request.level, request.track.map));
    if (!car) throw std::runtime_error("evaluate: the car " + trial.car + " could not be built");
    auto* supervisor = car->kiSystem->getComponent<KiController>();
    auto* agent = car->kiSystem->findChild("AV8_ML-Wrapper")->getComponent<MainKiInference>();
    supervisor->SetKiCheckpointOptions(routes);
    supervisor->Init(request.track.map, request.track.direction, optionIndex, vehicle);
    agent->Init(policy, routes, optionIndex, (placed + 1) % size);
    car->mode = VehicleMode::RACING;
    world.runFrame();
    trial.tuning = car->specsOriginal;

    LapTimer timer(option, (placed + 1) % size, start);
    int crossings = 0;  // of the start line: the first begins the out-lap, the second the first timed lap
    double lapStarted = 0.0;
    const int wanted = request.laps + 2;
    while (crossings < wanted) {
        world.runFrame();
        const double now = world.time().fixedTime;
        if (car->IsSetUp() && timer.Step(agent->object().transform().position())) {
            ++crossings;
            if (crossings >= 3) trial.lapTimes_s.push_back(now - lapStarted);
            lapStarted = now;
        }
        if (now - lapStarted > kLapLimit_s) break;
    }
    trial.finished = crossings >= wanted;
    for (RespawnReason r : kReasons) trial.respawns[static_cast<int>(r)] = supervisor->RespawnCount(r);
    world.removeSystem(runtime);
    return trial;
}

// The line-following script on the track's own race scene, as the developer's single-car debug
// race runs it: one player car alone, timed by the race's sensors, given the policy car's tuning.
Trial RunLineTrial(const EvaluationRequest& request, const Specification& tuning, int k) {
    Trial trial;
    engine::EngineOptions options;
    options.seed = engine::mixSeed(kEvaluationSeed, {static_cast<uint64_t>(k), 2});
    engine::Engine world(options);
    registerGameLayers();
    engine::PhysicsWorld physics(world);
    engine::AgentRuntime runtime;
    world.addSystem(runtime);
    engine::Input input(std::make_unique<LineFollowingPhone>());
    world.addSystem(input);
    DevRaceOptions::Reset();
    DevRaceOptions::mode = SingleMultiPlayerMode::Map_Testing_Single;
    DevRaceOptions::direction = request.track.direction;
    DevRaceOptions::laps = request.laps + 2;
    world.scenes().load(MapDatabase::GetSceneName(request.track.map));

    bool tuned = false;
    int32_t lastLap = 0;
    double lapStarted = 0.0;
    const double limit_s = kLapLimit_s * (request.laps + 2);
    while (world.time().fixedTime < limit_s && static_cast<int>(trial.lapTimes_s.size()) < request.laps) {
        world.runFrame();
        auto* controller = world.findComponent<RaceController>();
        Race* race = controller ? controller->GetCurrentRace() : nullptr;
        RaceParticipant* player = race ? race->FindPlayer() : nullptr;
        if (!player || !player->vehicle) continue;
        auto* car = dynamic_cast<Vehicle*>(player->vehicle.get());
        if (!tuned && car && car->IsSetUp()) {
            car->AssignOriginalSpecification(tuning);
            trial.car = VehicleDatabase::GetInternalModelName(car->vehicleModel);
            tuned = true;
        }
        const double now = world.time().fixedTime;
        if (player->lap_official < lastLap) ++trial.lapRestarts;
        if (player->lap_official > lastLap) {
            // Lap 1 begins at the first crossing of the start line and lap 2 ends the out-lap.
            if (player->lap_official >= 3) trial.lapTimes_s.push_back(now - lapStarted);
            lapStarted = now;
        }
        lastLap = player->lap_official;
        if (lastLap >= 1 && now - lapStarted > kLapLimit_s) break;
    }
    trial.finished = static_cast<int>(trial.lapTimes_s.size()) >= request.laps;
    DevRaceOptions::Reset();
    world.removeSystem(input);
    world.removeSystem(runtime);
    return trial;
}

nlohmann::ordered_json Summarise(const std::vector<Trial>& trials, int lapsPerTrial) {
    nlohmann::ordered_json j;
    std::vector<double> laps;
    int respawns[3] = {0, 0, 0};
    int unfinished = 0;
    for (const Trial& t : trials) {
        laps.insert(laps.end(), t.lapTimes_s.begin(), t.lapTimes_s.end());
        for (int i = 0; i < 3; ++i) respawns[i] += t.respawns[i];
        if (!t.finished) ++unfinished;
    }
    auto rounded = nlohmann::ordered_json::array();
    for (double l : laps) rounded.push_back(std::round(l * 1000.0) / 1000.0);
    j["lapTimes_s"] = rounded;
    const double mean = laps.empty() ? 0.0 : std::accumulate(laps.begin(), laps.end(), 0.0) / static_cast<double>(laps.size());
    j["meanLap_s"] = laps.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(std::round(mean * 1000.0) / 1000.0);
    // Out-laps count too: a respawn there is as bad as in a timed lap.
    const int drivenLaps = static_cast<int>(trials.size()) * (lapsPerTrial + 1);
    const int total = respawns[0] + respawns[1] + respawns[2];
    j["respawnsPerLap"] = drivenLaps > 0 ? std::round(1000.0 * total / drivenLaps) / 1000.0 : 0.0;
    nlohmann::ordered_json byReason;
    for (RespawnReason r : kReasons) byReason[enumName(r)] = respawns[static_cast<int>(r)];
    j["respawnsByReason"] = byReason;
    int restarts = 0;
    for (const Trial& t : trials) restarts += t.lapRestarts;
    j["lapRestarts"] = restarts;
    j["unfinishedTrials"] = unfinished;
    auto cars = nlohmann::ordered_json::array();
    for (const Trial& t : trials) cars.push_back(t.car);
    j["cars"] = cars;
    return j;
}

}  // namespace

int RunEvaluation(const EvaluationRequest& request, std::FILE* out) {
    const auto started = std::chrono::steady_clock::now();
    std::shared_ptr<const engine::PolicyModel> policy;
    std::string policyName;
    if (request.policyFile.empty()) {
        policyName = KIUtils::MainKiBrainSlot(request.track.map, static_cast<int>(request.track.direction));
        policy = KIUtils::GetMainKiBrain(request.track.map, static_cast<int>(request.track.direction));
    } else {
        policyName = request.policyFile;
        policy = std::make_shared<const engine::PolicyModel>(engine::PolicyFile::load(request.policyFile));
    }
    engine::Log::setEnabled(false);
    nlohmann::ordered_json doc;
    doc["track"] = enumName(request.track.map);
    doc["direction"] = request.track.direction == RaceDirection::NORMAL ? "normal" : "reversed";
    doc["difficulty"] = enumName(request.level);
    doc["laps"] = request.laps;
    doc["seeds"] = request.seeds;
    doc["policy"] = policyName;
    nlohmann::ordered_json drivers = nlohmann::ordered_json::object();
    const int code = 0;
    std::vector<Trial> trials;
    // The policy's trials run even for the line alone: they give the car its tuning.
    for (int k = 0; k < request.seeds; ++k) trials.push_back(RunPolicyTrial(request, policy, k));
    if (request.policyDriver) {
        drivers["policy"] = Summarise(trials, request.laps);
        const auto& s = drivers["policy"];
        std::fprintf(out, "evaluate %s %s policy: mean lap %s s, %.3f respawns per lap, %d of %d trials unfinished\n",
                     TrackDirectionName(request.track).c_str(), enumName(request.level).c_str(),
                     s["meanLap_s"].is_null() ? "-" : fmt::format("{:.3f}", s["meanLap_s"].get<double>()).c_str(),
                     s["respawnsPerLap"].get<double>(), s["unfinishedTrials"].get<int>(), request.seeds);
        std::fflush(out);
    }
    if (request.lineDriver) {
        std::vector<Trial> lineTrials;
        for (int k = 0; k < request.seeds; ++k) lineTrials.push_back(RunLineTrial(request, trials[static_cast<size_t>(k)].tuning, k));
        drivers["line"] = Summarise(lineTrials, request.laps);
        // The script's car has no supervisor to respawn it.
        drivers["line"].erase("respawnsPerLap");
        drivers["line"].erase("respawnsByReason");
        const auto& s = drivers["line"];
        std::fprintf(out, "evaluate %s %s line: mean lap %s s, %d of %d trials unfinished\n",
                     TrackDirectionName(request.track).c_str(), enumName(request.level).c_str(),
                     s["meanLap_s"].is_null() ? "-" : fmt::format("{:.3f}", s["meanLap_s"].get<double>()).c_str(),
                     s["unfinishedTrials"].get<int>(), request.seeds);
        std::fflush(out);
    }
    doc["drivers"] = drivers;
    doc["wallSeconds"] = std::round(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() * 10) / 10;
    if (!request.jsonFile.empty()) engine::storage::writeFileAtomic(request.jsonFile, doc.dump(2) + "\n");
    return code;
}

}  // namespace train
