// The race scene builder's build task: direction elements, grid, checkpoint sensors, cars and the
// start of the countdown, by the type of the race.
#include <typeinfo>

#include "core/AudioControllerHooks.h"
#include "core/CatalogueError.h"
#include "core/CheckpointSensor.h"
#include "core/GameFlowHooks.h"
#include "core/IRaceCamera.h"
#include "core/IRaceController.h"
#include "core/IRaceLink.h"
#include "core/LocalTestKIRace.h"
#include "core/LocalTestMultiplayerRace.h"
#include "core/LocalTestSingleplayerRace.h"
#include "core/MapController.h"
#include "core/MapDatabase.h"
#include "core/MultiplayerExplorationRace.h"
#include "core/MultiplayerRace.h"
#include "core/NumberedName.h"
#include "core/SingleplayerExplorationRace.h"
#include "core/SingleplayerRace.h"
#include "core/TutorialRace.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/OpponentSetup.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleSpawner.h"

namespace {

// One task waits for the race, turns its type into a plan and carries the plan out: track elements
// are instantiated, the grid and sensors are read from the scene, cars are placed on the slots
// read, and the camera gets its target before the race is started. Grid slots pass from the
// reading step to the spawning step through the builder's slot fields, so that order must stay.
// Waits have a time limit, and pointers to the race, link and controller are fetched again after
// them. Bad track data is logged and skipped, so the rest of the scene still gets built.
constexpr const char* kRaceUiObject = "RaceUI";

// Null both when the participant has no vehicle and when its vehicle is of another class.
VehicleBaseControl* carOf(const RaceParticipant& participant) {
    return dynamic_cast<VehicleBaseControl*>(participant.vehicle.get());
}

}  // namespace

std::optional<MapController::BuildPlan> MapController::PlanFor(const Race& race) {
    using Then = BuildPlan::Then;
    // Branches set only what differs from the defaults in BuildPlan, so changing a default there
    // changes each type that does not mention the field.
    BuildPlan plan;
    // Compares the exact dynamic type, so the order of the branches does not matter and a class
    // derived from a listed race does not match its parent's branch.
    const std::type_info& type = typeid(race);
    if (type == typeid(SingleplayerRace)) {
        plan.slotByStartPosition = true;
        plan.waitForRaceUi = true;
        plan.logSceneName = true;
        plan.then = Then::StartCountdown;
    } else if (type == typeid(MultiplayerRace)) {
        plan.waitForLink = true;
        plan.then = Then::ReadyHandshake;
    } else if (type == typeid(SingleplayerExplorationRace)) {
        plan.items = false;
        // No countdown follows for this type, so the cars are put into racing mode at spawning.
        plan.mode = VehicleMode::RACING;
        plan.waitForRaceUi = true;
        plan.then = Then::NoCountdown;
    } else if (type == typeid(MultiplayerExplorationRace)) {
        // The ready report does nothing for this type: the cars stay standing.
        plan.waitForLink = true;
        plan.items = false;
        plan.then = Then::ReadyHandshake;
    } else if (type == typeid(LocalTestSingleplayerRace) || type == typeid(LocalTestMultiplayerRace)) {
        plan.then = Then::StartCountdown;
    } else if (type == typeid(LocalTestKIRace)) {
        // The cast needs no check because the branch has already matched the exact type.
        plan.routeCheckpoints = static_cast<const LocalTestKIRace&>(race).withTestDrivers;
        plan.cameraOnFirstParticipant = true;
        plan.then = Then::CountdownOnceCameraFollows;
    } else if (type == typeid(TutorialRace)) {
        // Only the element with checkpoints and start positions is still loaded, since that load
        // has no switch; its sensors are not read or handed to the race.
        plan.items = plan.sensors = plan.globalElements = false;
        plan.slotByStartPosition = true;
        plan.mode = VehicleMode::RACING;
        plan.waitForRaceUi = true;
        plan.logSceneName = true;
        plan.then = Then::NoCountdown;
    } else {
        return std::nullopt;
    }
    return plan;
}

// Polls until the condition holds or the limit has passed, and reports the outcome through met
// because the task itself returns nothing. The caller's met must outlive the wait, so callers keep
// it in their own coroutine frame.
engine::Task MapController::WaitFor(std::function<bool()> condition, double limit_s, std::string what, bool& met) {
    // Unscaled time keeps the limit running even when game time is slowed or stopped.
    const double deadline = engine().time().unscaledTime + limit_s;
    co_await engine::waitUntil([this, &condition, deadline] {
        return condition() || engine().time().unscaledTime >= deadline;
    });
    // Tested once more, so a condition that comes true on the very poll that reaches the deadline
    // still counts as met.
    met = condition();
    if (!met) engine::Log::error("MapController: gave up after {} s waiting for {}", limit_s, what);
}

engine::Task MapController::BuildRaceTask() {
    engine::Log::info("MapController: build starts, Bluetooth link {}", bluetoothConnection ? "known" : "not known");
    bool met = false;
    co_await WaitFor([this] { return CurrentRace() != nullptr; }, waitLimit_s, "the race controller's race", met);
    if (met) {
        engine::Log::info("test1");
        if (engine::SceneObject* object = engine().find(AudioControllerHooks::kObjectName))
            if (auto* audio = object->getComponent<AudioControllerHooks>())
                audio->SetCarSoundVolume(User::Instance().settings.audioPercentageOfMaxVolume);
        if (const std::optional<BuildPlan> plan = PlanFor(*CurrentRace()))
            co_await BuildFor(*plan);
        else
            engine::Log::error("MapController: races of type {} have no way to be built", typeid(*CurrentRace()).name());
    }
    // The camera steps run even when no race came or its type has no plan, so the camera is still
    // set up after a failed build.
    TakeCameraOffsetFromPlayer();
    SetupCameraRidePoints();
    // CountdownOnceCameraFollows polls for this mode, so a test race's countdown depends on this
    // call.
    if (IRaceCamera* camera = mainCamera.get()) camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
}

engine::Task MapController::BuildFor(BuildPlan plan) {
    bool met = false;
    if (plan.waitForLink) {
        co_await WaitFor([this] { return static_cast<bool>(bluetoothConnection); }, waitLimit_s,
                         "the Bluetooth link object", met);
        if (!met) co_return;
    }
    // Fetched only after the link wait, during which the race may have changed or gone. The
    // pointer is not used after the waits further down.
    Race* race = CurrentRace();
    if (!race) co_return;
    // Must come before the cars: GenerateCar refuses any slot that ReadGrid has not filled.
    LoadDirectionElements(*race, plan.items, plan.sensors, plan.globalElements, plan.routeCheckpoints);
    if (plan.logSceneName)
        if (engine::Scene* active = engine().scenes().activeScene()) engine::Log::info("{}", active->name());
    for (const auto& participant : race->Participants()) {
        // A start position of -1 means none was given. With slots by start position, a participant
        // with ID 0 and start position 3 stands on slot 3, but with -1 on slot 0; without that
        // switch it stands on slot 0 either way.
        const int32_t slot =
            plan.slotByStartPosition && participant->startPosition != -1 ? participant->startPosition : participant->ID;
        GenerateCar(*race, *participant, slot, plan.mode);
    }
    RaceParticipant* followed = race->FindPlayer();
    if (plan.cameraOnFirstParticipant)
        followed = race->Participants().empty() ? nullptr : race->Participants().front().get();
    // A participant whose car could not be built has no vehicle, and the camera target is then
    // left alone.
    if (VehicleBaseControl* car = followed ? carOf(*followed) : nullptr) SetCameraTarget(&car->object());

    if (plan.waitForRaceUi) {
        // Without the interface the race can still be driven; the countdown then starts unseen.
        co_await WaitFor([this] { return engine().find(kRaceUiObject) != nullptr; }, waitLimit_s,
                         "the race interface \"RaceUI\"", met);
    }
    switch (plan.then) {
        case BuildPlan::Then::StartCountdown:
            if (IRaceController* controller = raceController_.get()) controller->StartCountdown();
            break;
        case BuildPlan::Then::NoCountdown: break;
        // Started as a separate task and not awaited: BuildRaceTask asks for the follow mode only
        // after this method returns, so awaiting it here would hold up the very mode it waits for
        // until the limit ran out.
        case BuildPlan::Then::CountdownOnceCameraFollows: startTask(CountdownOnceCameraFollows()); break;
        case BuildPlan::Then::ReadyHandshake: {
            IRaceLink* link = bluetoothConnection.get();
            if (!link) co_return;
            if (!link->TimeSyncFinished()) {
                co_await WaitFor(
                    [this] {
                        // Looked up on each poll, because the link object can disappear during the
                        // wait; the wait then runs to its limit.
                        IRaceLink* l = bluetoothConnection.get();
                        return l && l->TimeSyncFinished();
                    },
                    clockSyncWaitLimit_s, "the clock synchronisation of the link", met);
                // Without a synchronised clock this phone does not report ready.
                if (!met) co_return;
            }
            if (IRaceController* controller = raceController_.get()) controller->MeReadyForCountdown();
            break;
        }
    }
}

engine::Task MapController::CountdownOnceCameraFollows() {
    bool met = false;
    co_await WaitFor(
        [this] {
            IRaceCamera* camera = mainCamera.get();
            return camera && camera->GetCameraMode() == RaceCameraMode::FOLLOW_TARGET_SMOOTH;
        },
        waitLimit_s, "the race camera to follow its car", met);
    // The countdown starts one frame later, also when the wait above gave up; met is deliberately
    // not a condition here.
    co_await engine::nextFrame();
    if (IRaceController* controller = raceController_.get()) controller->StartCountdown();
}

void MapController::LoadDirectionElements(Race& race, bool items, bool sensors, bool globalElements,
                                          bool routeCheckpoints) {
    // The digit ends the template name: for a scene name S, a reversed race loads
    // "Maps/S/Items_Direction1", any other "Maps/S/Items_Direction0".
    const int d = race.direction == RaceDirection::REVERSED ? 1 : 0;
    std::string sceneName;
    try {
        sceneName = MapDatabase::GetSceneName(race.mapName);
    } catch (const CatalogueError& e) {
        // A test scene may carry its grid and sensors itself; they are still read below.
        engine::Log::error("MapController: no track elements to load: {}", e.what());
    }
    const auto load = [&](const char* element) {
        if (sceneName.empty()) return;
        const std::string path = "Maps/" + sceneName + "/" + element + std::to_string(d);
        if (!engine::Resources::hasTemplate(path)) return;  // a track may lack an element
        // Caught per element, so one that fails to build does not stop the remaining ones or the
        // grid reading.
        try {
            engine::Resources::instantiate(path);
        } catch (const std::exception& e) {
            engine::Log::error("MapController: track element \"{}\" could not be built: {}", path, e.what());
        }
    };
    if (globalElements) load("GlobalElements_Direction");
    load("CheckpointsAndStartpositions_Direction");
    if (items) load("Items_Direction");
    // The route checkpoints are a template of their own, so the game's races never carry them.
    if (routeCheckpoints) load("KICheckpoints_Direction");
    // Has to follow the loads, since the grid and sensor objects can come from the elements just
    // instantiated.
    ReadGrid();
    // The sensors are read from the scene now; only handing them to the race is left to the task.
    if (sensors) startTask(SubmitCheckpointSensors(ReadCheckpointSensors()));
    if (routeCheckpoints) {
        race.SetupKICheckpointSensors(CollectKICheckpoints());
        engine::Log::info("MapController: {} route checkpoint indices for the test drivers",
                          race.checkpointKISensors.size());
    }
}

bool MapController::HasStartSlot(int32_t slot) const {
    // The sign is tested before the cast, which would turn a negative slot into a huge number.
    return slot >= 0 && static_cast<size_t>(slot) < slotRead_.size() && slotRead_[static_cast<size_t>(slot)];
}

void MapController::ReadGrid() {
    static constexpr std::string_view kPrefix = "StartPosition_";
    const engine::SceneObject* grid = engine().find("StartPositions");
    if (!grid) return;  // the grid keeps what an earlier build read
    const size_t count = grid->childCount();
    // Slots start at the origin with the identity rotation (w is 1), which looks like a real pose;
    // only slotRead_ tells a read slot from an unfilled one.
    startPositions.assign(count, glm::vec3(0.0f));
    startRotations.assign(count, glm::quat(1, 0, 0, 0));
    slotRead_.assign(count, false);
    for (const auto& child : grid->children()) {
        const std::string& name = child->name();
        if (name.rfind(kPrefix, 0) != 0) continue;  // not a slot
        const std::optional<int32_t> slot = NumberAfterUnderscore(name);
        // The limit is the number of all children, including those without the prefix: with 8
        // children, numbers 0 to 7 pass. The cast makes a negative number huge, so it fails this
        // test too.
        if (!slot || static_cast<size_t>(*slot) >= count) {
            engine::Log::error("MapController: grid slot \"{}\" is not numbered 0 to {}; skipped", name, count - 1);
            continue;
        }
        const auto n = static_cast<size_t>(*slot);
        if (slotRead_[n]) {
            engine::Log::warning("MapController: grid slot {} is there twice; the first one counts", n);
            continue;
        }
        startPositions[n] = child->transform().position();
        startRotations[n] = child->transform().rotation();
        slotRead_[n] = true;
    }
}

std::map<int32_t, engine::ObjectRef> MapController::ReadCheckpointSensors() {
    std::map<int32_t, engine::ObjectRef> table;
    for (engine::SceneObject* object : engine().findAllWithTag("Checkpoint")) {
        const std::optional<int32_t> index = NumberAfterUnderscore(object->name());
        if (!index) {
            engine::Log::error("MapController: checkpoint \"{}\" is not named <name>_<index>; skipped", object->name());
            continue;
        }
        auto* sensor = object->getComponent<CheckpointSensor>();
        if (!sensor) {
            engine::Log::error("MapController: checkpoint \"{}\" has no CheckpointSensor; skipped", object->name());
            continue;
        }
        sensor->SetIndex(*index);
        sensor->SetMapController(this);
        // emplace leaves an existing entry as it is, so the first sensor stays in the table. A
        // later one with the same index has still been given its index and this builder above.
        if (!table.emplace(*index, object->ref()).second)
            engine::Log::warning("MapController: two checkpoints have index {}; the first one found counts", *index);
    }
    // The lap rule counts a sensor only right after the one before it, so with a number missing
    // nobody could ever finish: say so now rather than after a whole lap.
    int32_t expected = 0;
    // The map runs in ascending order, so a jump shows a gap. Indices 0, 1 and 4 reach 4 with
    // expected at 2 and report 2 to 3; indices 0 and 2 report just 1.
    for (const auto& [index, sensor] : table) {
        if (index == expected + 1)
            engine::Log::error("MapController: checkpoint sensor {} is missing; no car can finish a lap on this track",
                               expected);
        else if (index != expected)
            engine::Log::error(
                "MapController: checkpoint sensors {} to {} are missing; no car can finish a lap on this track", expected,
                index - 1);
        expected = index + 1;
    }
    if (table.empty()) engine::Log::error("MapController: the track has no checkpoint sensors; no car can finish a lap");
    return table;
}

// The table is taken by value so that it lives in the coroutine frame across the wait; a reference
// to the caller's temporary would dangle.
engine::Task MapController::SubmitCheckpointSensors(std::map<int32_t, engine::ObjectRef> sensors) {
    bool met = false;
    co_await WaitFor([this] { return CurrentRace() != nullptr; }, waitLimit_s, "a race to hand the checkpoints to", met);
    if (Race* race = CurrentRace()) race->SetupCheckpointSensors(std::move(sensors));
}

// Spawns one car at its grid slot and ties it to its participant. Every failure returns before the
// tie is made, leaving participant.vehicle untouched, and the loop in BuildFor goes on with the
// next participant.
void MapController::GenerateCar(const Race& race, RaceParticipant& participant, int32_t slot, VehicleMode mode) {
    if (!HasStartSlot(slot)) {
        engine::Log::error("MapController: the track has no grid slot {} for participant {}; its car is not built", slot,
                           participant.ID);
        return;
    }
    const glm::vec3 position = startPositions[static_cast<size_t>(slot)];
    const glm::quat rotation = startRotations[static_cast<size_t>(slot)];
    VehicleBaseControl* car = nullptr;
    try {
        if (participant.purpose == RaceParticipant::Purpose::ENEMY_SINGLE_KI) {
            GameFlowHooks* flow = GameFlow();
            const AvailableKis ki = flow ? flow->GetRaceBuildInformation().KiType() : AvailableKis::NOT_SELECTED;
            // Prepared before spawning, so an opponent without a plan leaves no object behind.
            const std::optional<OpponentSetup::Plan> plan =
                OpponentSetup::Prepare(race.mapName, race.direction, participant.ID);
            if (!plan) return;
            car = VehicleSpawner::SpawnVehicle(participant.selectedVehicle, position, rotation, participant.purpose,
                                               participant.selectedVehicleMaterial, true, ki, race.mapName);
            auto* enemy = dynamic_cast<EnemyControlKi*>(car);
            // The car already exists here, so a failed setup has to destroy its whole container
            // before returning.
            if (enemy && !OpponentSetup::Configure(*enemy, *plan, race.mapName, race.direction, engine().random())) {
                enemy->container->destroy();
                return;
            }
        } else {
            car = VehicleSpawner::SpawnVehicle(participant.selectedVehicle, position, rotation, participant.purpose,
                                               participant.selectedVehicleMaterial, true, AvailableKis::NOT_SELECTED,
                                               AvailableMaps::NOT_SELECTED);
        }
    } catch (const std::exception& e) {
        engine::Log::error("MapController: no car for participant {}: {}", participant.ID, e.what());
        return;
    }
    if (!car) return;
    car->mode = mode;
    // Both directions are set together: the car finds its participant, and carOf finds the car for
    // the camera.
    car->raceParticipant = &participant;
    participant.vehicle = car;
}

void MapController::SetupCameraRidePoints() {
    IRaceCamera* camera = mainCamera.get();
    if (!camera) return;
    const engine::SceneObject* ride = engine().find("CameraRideCheckpoints");
    if (!ride) {
        // Without a ride there is nothing to fly along, so the camera follows at once.
        camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
        return;
    }
    const size_t count = ride->childCount();
    std::map<int32_t, glm::vec3> byNumber;
    for (const auto& child : ride->children()) {
        const std::optional<int32_t> n = NumberAfterUnderscore(child->name());
        if (!n || static_cast<size_t>(*n) >= count) {
            engine::Log::error("MapController: camera ride point \"{}\" is not numbered 0 to {}; skipped", child->name(),
                               count - 1);
            continue;
        }
        if (!byNumber.emplace(*n, child->transform().position()).second)
            engine::Log::warning("MapController: camera ride point {} is there twice; the first one counts", *n);
    }
    // The fly-through visits the usable points in their order; a gap just shortens it.
    std::vector<glm::vec3> positions;
    // The map yields the points by number, whatever their order in the scene: points 3, 0 and 2
    // are passed on as 0, 2, 3.
    for (const auto& [n, position] : byNumber) positions.push_back(position);
    camera->SetCameraRidePositions(std::move(positions));
}
