/*
 * Runs seeded solo trials and turns them into a console report and a JSON document. RunEvaluation
 * picks the policy, runs one policy trial per seed, and then the line-following script with the
 * tuning copied out of the policy trial of the same index; Summarise condenses a driver's trials.
 * Both kinds of trial build their own TrialWorld and leave the race loop to RunRaceTrial, stepping
 * in through its onCarReady callback. A trial's seeds are mixed from the series, the trial number
 * k and a stream number: 0 for the car model, 1 and 2 for the worlds.
 */
#include "train/Evaluation.h"

#include "train/EvaluationRace.h"
#include "train/TrainingConfig.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/GameLayers.h"
#include "core/RaceParticipant.h"
#include "engine/input/Input.h"
#include "testbench/LineFollowingPhone.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/trainer/SeedMix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/AtomicFile.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KIUtils.h"
#include "opponents/KiController.h"
#include "opponents/MainKiInference.h"
#include "opponents/RespawnReason.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDatabase.h"

namespace train {
namespace {

constexpr double kLapLimit_s = 180.0;  // game time a lap may take before the trial is given up
// The enum values serve as indices into the three-element respawn arrays, so they have to lie
// between 0 and 2.
constexpr RespawnReason kReasons[] = {RespawnReason::FELL_OF_MAP, RespawnReason::TOO_SLOW,
                                      RespawnReason::TOO_LONG_TOO_REACH_CHECKPOINT};

using Trial = PolicyTrial;

// The world a trial races in: seeded by the trial, with the game's layers, physics and agents.
struct TrialWorld {
    explicit TrialWorld(uint64_t seed) : world(options(seed)), physics(world) {
        registerGameLayers();
        world.addSystem(runtime);
    }
    ~TrialWorld() { world.removeSystem(runtime); }
    static engine::EngineOptions options(uint64_t seed) {
        engine::EngineOptions o;
        o.seed = seed;
        return o;
    }
    // Declaration order matters: physics is built on world, and members are destroyed in reverse,
    // runtime first. That is why the destructor takes runtime out of the world before any member
    // goes.
    engine::Engine world;
    engine::PhysicsWorld physics;
    engine::AgentRuntime runtime;
};

// The draw has its own generator, apart from the world's, so the policy's and the script's trial k
// get the same car model however much randomness either world uses.
AvailableVehicles TrialVehicle(uint64_t series, int k) {
    engine::Random draw(engine::mixSeed(series, {static_cast<uint64_t>(k), 0}));
    return VehicleDatabase::GetRandomVehicle(draw);
}

// Trial k's race: the same car model for both drivers.
RaceTrialPlan PlanFor(const EvaluationRequest& request, int k, RaceParticipant::Purpose purpose) {
    RaceTrialPlan plan;
    plan.track = request.track;
    plan.level = request.level;
    plan.vehicle = TrialVehicle(request.series, k);
    plan.purpose = purpose;
    plan.timedLaps = request.laps;
    plan.lapLimit_s = kLapLimit_s;
    return plan;
}

void TakeLaps(Trial& trial, const RaceTrialLaps& laps) {
    trial.lapTimes_s = laps.lapTimes_s;
    trial.finished = laps.finished;
    trial.lapRestarts = laps.lapRestarts;
}


// The line-following script drives the race's player car: the same model as the policy's trial,
// given that car's tuning.
Trial RunLineTrial(const EvaluationRequest& request, const Specification& tuning, int k) {
    Trial trial;
    // Stream 2 seeds this world differently from the policy's trial k, which uses stream 1.
    TrialWorld trialWorld(engine::mixSeed(request.series, {static_cast<uint64_t>(k), 2}));
    engine::Input input(std::make_unique<LineFollowingPhone>());
    trialWorld.world.addSystem(input);
    RaceTrialPlan plan = PlanFor(request, k, RaceParticipant::Purpose::PLAYER_SINGLE);
    trial.car = VehicleDatabase::GetInternalModelName(plan.vehicle);
    // Replaces the tuning the race gave the car, once it is set up and before its laps are
    // observed.
    plan.onCarReady = [&](Vehicle& car) { car.AssignOriginalSpecification(tuning); };
    const RaceTrialLaps laps = RunRaceTrial(trialWorld.world, plan);
    // input is destroyed before trialWorld, so the world must let go of it here.
    trialWorld.world.removeSystem(input);
    if (!laps.carBuilt) throw std::runtime_error("evaluate: the race on " + TrackDirectionName(request.track) + " built no car");
    TakeLaps(trial, laps);
    return trial;
}

nlohmann::ordered_json Summarise(const std::vector<Trial>& trials, int lapsPerTrial) {
    nlohmann::ordered_json j;
    // Laps of all trials are pooled, so the mean weighs laps rather than trials, and a trial cut
    // short counts with the laps it finished.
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
    // Without a lap the mean is null rather than 0, which would read as an impossibly fast lap.
    // The mean is taken from the unrounded times.
    j["meanLap_s"] = laps.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(std::round(mean * 1000.0) / 1000.0);
    // Out-laps count too: a respawn there is as bad as in a timed lap.
    const int drivenLaps = static_cast<int>(trials.size()) * (lapsPerTrial + 1);
    const int total = respawns[0] + respawns[1] + respawns[2];
    // For example, 3 trials of 2 timed laps count as 9 laps, and 2 respawns give 0.222 per lap.
    // Laps that an unfinished trial missed are counted too.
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

// The race opponent as a race builds it (routes, supervisor, the level's tuning with its random
// factor), driving the evaluated policy.
PolicyTrial RunPolicyTrial(const EvaluationRequest& request, const std::shared_ptr<const engine::PolicyModel>& policy, int k) {
    PolicyTrial trial;
    TrialWorld trialWorld(engine::mixSeed(request.series, {static_cast<uint64_t>(k), 1}));
    RaceTrialPlan plan = PlanFor(request, k, RaceParticipant::Purpose::ENEMY_SINGLE_KI);
    trial.car = VehicleDatabase::GetInternalModelName(plan.vehicle);
    KiController* supervisor = nullptr;
    // Runs once the race's car is set up, before its laps are observed. A missing driver agent
    // throws out through RunRaceTrial. Init gets the evaluated policy together with the agent's
    // own checkpoints, option and target, so that only the policy is exchanged.
    plan.onCarReady = [&](Vehicle& vehicle) {
        auto* car = dynamic_cast<EnemyControlKi*>(&vehicle);
        engine::SceneObject* wrapper = car && car->kiSystem ? car->kiSystem->findChild("AV8_ML-Wrapper") : nullptr;
        auto* agent = wrapper ? wrapper->getComponent<MainKiInference>() : nullptr;
        if (!agent) throw std::runtime_error("evaluate: the race built " + trial.car + " without its driver agent");
        supervisor = car->kiSystem->getComponent<KiController>();
        // The race gave it the slot's policy; the evaluated one takes over before the start.
        if (agent->Brain() != policy)
            agent->Init(policy, agent->Checkpoints, agent->CurrentOptionIndex, agent->CurrentTargetCheckpointIndex);
        // Copied out because the car goes with trialWorld; RunLineTrial later hands this tuning to
        // the script's car.
        trial.tuning = car->specsOriginal;
    };
    const RaceTrialLaps laps = RunRaceTrial(trialWorld.world, plan);
    if (!laps.carBuilt) throw std::runtime_error("evaluate: the race on " + TrackDirectionName(request.track) + " built no car");
    TakeLaps(trial, laps);
    // supervisor points into trialWorld, which is still alive here. Without a supervisor the
    // counts stay 0.
    if (supervisor)
        for (RespawnReason r : kReasons) trial.respawns[static_cast<int>(r)] = supervisor->RespawnCount(r);
    return trial;
}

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
    // Comes after the policy is loaded, so only the trials run with logging off.
    engine::Log::setEnabled(false);
    nlohmann::ordered_json doc;
    doc["track"] = enumName(request.track.map);
    doc["direction"] = request.track.direction == RaceDirection::NORMAL ? "normal" : "reversed";
    doc["difficulty"] = enumName(request.level);
    doc["laps"] = request.laps;
    doc["seeds"] = request.seeds;
    doc["policy"] = policyName;
    // Starts as an object so that the document holds {} and not null when neither driver is asked
    // for.
    nlohmann::ordered_json drivers = nlohmann::ordered_json::object();
    const int code = 0;
    std::vector<Trial> trials;
    // The policy's trials run even for the line alone: they give the car its tuning.
    for (int k = 0; k < request.seeds; ++k) trials.push_back(RunPolicyTrial(request, policy, k));
    if (request.policyDriver) {
        drivers["policy"] = Summarise(trials, request.laps);
        // ordered_json stores its members in a vector, so adding "line" later may move them; this
        // reference must not outlive the block.
        const auto& s = drivers["policy"];
        // The formatted mean is a temporary that lives until the call ends, so its c_str() is
        // valid while printing.
        std::fprintf(out, "evaluate %s %s policy: mean lap %s s, %.3f respawns per lap, %d of %d trials unfinished\n",
                     TrackDirectionName(request.track).c_str(), enumName(request.level).c_str(),
                     s["meanLap_s"].is_null() ? "-" : fmt::format("{:.3f}", s["meanLap_s"].get<double>()).c_str(),
                     s["respawnsPerLap"].get<double>(), s["unfinishedTrials"].get<int>(), request.seeds);
        std::fflush(out);
    }
    if (request.lineDriver) {
        std::vector<Trial> lineTrials;
        // Trial k takes the tuning of policy trial k, which also had the same car model, so both
        // drivers are compared on like cars.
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
    // Rounds to a tenth of a second: 12.34 becomes 12.3.
    doc["wallSeconds"] = std::round(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() * 10) / 10;
    if (!request.jsonFile.empty()) engine::storage::writeFileAtomic(request.jsonFile, doc.dump(2) + "\n");
    return code;
}

}  // namespace train
