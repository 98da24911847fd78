/*
 * Connects a track scene to its race: it finds the race controller, game flow and camera by object
 * name, hands them to each other and starts the task that builds the race. Afterwards it passes
 * checkpoint reports on to the current race and handles water falls, respawns and the removal of
 * cars itself. Scene objects and components are held through references that can turn null, so the
 * methods fetch and test them at each use. The race is asked of the race controller each time and
 * not stored here.
 */
#include "core/MapController.h"

#include <cmath>

#include "core/GameFlowHooks.h"
#include "core/IRaceCamera.h"
#include "core/IRaceController.h"
#include "core/IRaceLink.h"
#include "core/Race.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/DebugDraw.h"
#include "vehicles/VehicleBaseControl.h"

namespace {

engine::ObjectRef refOf(const engine::SceneObject* o) { return o ? o->ref() : engine::ObjectRef{}; }

// Null when the participant has no vehicle or one that is not a VehicleBaseControl; callers must
// test the result.
VehicleBaseControl* carOf(const RaceParticipant& participant) {
    return dynamic_cast<VehicleBaseControl*>(participant.vehicle.get());
}

}  // namespace

MapController::~MapController() = default;

IRaceController* MapController::GetRaceController() const { return raceController_.get(); }

void MapController::SetRaceController(IRaceController* controller) { raceController_ = controller; }

// GameFlowHooks is not itself an engine component, so the object carrying it is remembered and the
// interface looked up on each call. Once that object is gone the result is null.
GameFlowHooks* MapController::GameFlow() const {
    const engine::SceneObject* holder = gameFlowObject_.get();
    return holder ? holder->getComponent<GameFlowHooks>() : nullptr;
}

// Null before a race controller is wired and also while that controller has no race yet.
Race* MapController::CurrentRace() const {
    IRaceController* controller = raceController_.get();
    return controller ? controller->GetCurrentRace() : nullptr;
}

// Loads the race interface as an additional scene, so the track stays loaded. If it is already
// there, nothing is loaded twice.
void MapController::onCreate() {
    engine::SceneManager& scenes = engine().scenes();
    if (scenes.isLoaded(kRaceUiScene)) return;
    if (!engine::SceneRegistry::has(kRaceUiScene)) {
        engine::Log::warning("MapController: this build has no scene \"{}\"; the race runs without its interface",
                             kRaceUiScene);
        return;
    }
    scenes.load(kRaceUiScene, engine::LoadSceneMode::Additive);
    engine::Log::info("initiated Race-UI: {}", serial());
}

void MapController::onStart() {
    // Environment. The track's terrain is a mesh the cars drive on, so there is no separate
    // terrain collider to switch off, and the track scene has already put up its own fog.
    User::Instance().AdjustFrameRate();

    if (engine::SceneObject* holder = engine().find(IRaceController::kObjectName)) {
        if (auto* controller = holder->getComponent<IRaceController>()) {
            raceController_ = controller;
            controller->SetMapController(this);
            // The game flow is looked up only when a race controller exists to receive it; a scene
            // without one still gets its camera and race task below.
            if (engine::SceneObject* flow = engine().find("GameFlowController")) {
                if (auto* hooks = flow->getComponent<GameFlowHooks>()) {
                    gameFlowObject_ = flow->ref();
                    controller->SetGameFlowController(hooks);
                }
            }
        }
    }
    if (engine::SceneObject* camera = engine().find(IRaceCamera::kObjectName))
        mainCamera = camera->getComponent<IRaceCamera>();
    // Started after the lookups above, so the controller, game flow and camera references are
    // already set when the task runs.
    startTask(BuildRaceTask());
    rocketAim = refOf(engine().find("RocketAim"));
    rocketAim2 = refOf(engine().find("RocketAim2"));
    go1 = refOf(engine().find("AimIndicator"));
    go2 = refOf(engine().find("AimIndicator2"));
}

void MapController::onFrame() {
    // F1 switches the race interface off and on again. Without an input system the key test is
    // skipped.
    if (const auto* input = engine().findSystem<engine::Input>(); input && input->getKeyDown(engine::Key::F1)) {
        engine::SceneManager& scenes = engine().scenes();
        if (scenes.isLoaded(kRaceUiScene))
            scenes.unload(kRaceUiScene);
        else if (engine::SceneRegistry::has(kRaceUiScene))
            scenes.load(kRaceUiScene, engine::LoadSceneMode::Additive);
    }
    // Tried again each frame until the camera reports an offset, because the player's car may not
    // exist yet in the first frames.
    if (IRaceCamera* camera = mainCamera.get(); camera && !camera->OffsetHasBeenSet()) TakeCameraOffsetFromPlayer();
}

void MapController::RaceParticipantInCheckpoint(RaceParticipant& participant, int32_t checkpointIndex) {
    if (Race* race = CurrentRace()) race->RaceParticipantInCheckpoint(participant, checkpointIndex);
}

void MapController::RaceParticipantInWater(RaceParticipant& participant, const glm::vec3& respawnPosition,
                                           const glm::quat& respawnRotation, float waterLevel) {
    VehicleBaseControl* car = carOf(participant);
    // A car still setting up has no body to float yet; a swimming one is already on its way back.
    if (!car || !car->IsSetUp() || car->mode == VehicleMode::SWIMMING) return;
    // The car floats and the camera learns the water level at once; the way back to the track
    // follows in the delayed task.
    car->EnableWaterPhysics(waterLevel);
    if (IRaceCamera* camera = mainCamera.get()) camera->SetWaterLevel(waterLevel);
    startTask(WaterRespawn(car, respawnPosition, respawnRotation));
}

// The task outlives the call that starts it, so the pose is taken by value and the car as a
// reference that turns null when the car is destroyed. Plain references to the caller's pose could
// dangle after the wait.
engine::Task MapController::WaterRespawn(engine::ComponentRef<VehicleBaseControl> car, glm::vec3 position,
                                         glm::quat rotation) {
    co_await engine::waitSeconds(waterRespawnDelay_s);
    VehicleBaseControl* control = car.get();
    if (!control) co_return;  // the car went with its race
    control->DisableWaterPhysics();
    // Water physics is ended before the car is placed, and the pose is raised along world y, so
    // the car comes down onto the track.
    control->Respawn(position + glm::vec3(0.0f, waterRespawnLift_m, 0.0f), rotation);
}

// The participant's ID doubles as the index of its grid slot: ID 2 goes back to startPositions[2]
// and startRotations[2]. HasStartSlot must pass before the cast and the indexing.
void MapController::RespawnParticipantPositionToStart(RaceParticipant& participant) {
    VehicleBaseControl* car = carOf(participant);
    if (!car || !car->IsSetUp()) return;
    if (!HasStartSlot(participant.ID)) {
        engine::Log::error("MapController: no grid slot {} to put participant {} back to", participant.ID, participant.ID);
        return;
    }
    const auto slot = static_cast<size_t>(participant.ID);
    car->Respawn(startPositions[slot], startRotations[slot]);
}

void MapController::RespawnPlayerToPosRot(RaceParticipant& participant, const glm::vec3& position,
                                          const glm::quat& rotation) {
    VehicleBaseControl* car = carOf(participant);
    if (car && car->IsSetUp()) car->Respawn(position, rotation);
}

// Removes only the cars from the scene; the race and its participant list are left as they are. A
// car with a container is removed through it, otherwise its own object is destroyed.
void MapController::DestroyRace(Race& race) {
    for (const auto& participant : race.Participants()) {
        VehicleBaseControl* car = carOf(*participant);
        if (!car) continue;
        if (car->container)
            car->container->destroy();
        else
            car->object().destroy();
    }
}

void MapController::SetCameraTarget(engine::SceneObject* target) {
    if (IRaceCamera* camera = mainCamera.get()) camera->SetTarget(target);
}

// Either failed lookup is logged and leaves bluetoothConnection unchanged.
void MapController::InitConnectivity() {
    engine::SceneObject* holder = engine().find(IRaceLink::kObjectName);
    if (!holder) {
        engine::Log::error("Bluetooth ConnectionGO not found");
        return;
    }
    auto* link = holder->getComponent<IRaceLink>();
    if (!link) {
        engine::Log::error("Didnt find BluetoothConnection Script on GO");
        return;
    }
    bluetoothConnection = link;
    engine::Log::info("Bluetooth COnnection: {}", holder->name());
}

void MapController::BuildRace() { startTask(BuildRaceTask()); }

void MapController::SetPosRocket(const glm::vec3& position) {
    if (engine::SceneObject* o = rocketAim.get()) o->transform().setPosition(position);
}

void MapController::SetPosRocket2(const glm::vec3& position) {
    if (engine::SceneObject* o = rocketAim2.get()) o->transform().setPosition(position);
}

void MapController::SetBluetoothAimIndicators(bool value) {
    IRaceController* controller = raceController_.get();
    // Without a race controller there is no estimate to show, so the markers are hidden even when
    // true is passed.
    const bool show = value && controller != nullptr;
    for (const engine::ObjectRef* marker : {&go1, &go2})
        if (engine::SceneObject* o = marker->get()) o->setActive(show);
    if (!show) return;
    bool success = false;
    const AimIndication aim = controller->GetAimIndication(success);
    // On failure the record may be all zero; using it would throw the markers to the world origin
    // with an invalid rotation.
    if (!success) return;
    if (engine::SceneObject* o = go1.get()) o->transform().setPositionAndRotation(aim.posNow, aim.rotNow);
    if (engine::SceneObject* o = go2.get()) o->transform().setPositionAndRotation(aim.posAim, aim.rotAim);
    constexpr float kShown_s = 0.4f;
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    engine::DebugDraw::ray(aim.posAim, glm::vec3(0.0f, 2.0f, 0.0f), red, kShown_s);
    // One ray points 2 m up, this one 2 m along the aimed car's forward axis. With no rotation it
    // runs from posAim to posAim + (0, 0, 2).
    engine::DebugDraw::ray(aim.posAim, aim.rotAim * glm::vec3(0.0f, 0.0f, 2.0f), red, kShown_s);
}

void MapController::TakeCameraOffsetFromPlayer() {
    IRaceCamera* camera = mainCamera.get();
    Race* race = CurrentRace();
    RaceParticipant* player = race ? race->FindPlayer() : nullptr;
    const VehicleBaseControl* car = player ? carOf(*player) : nullptr;
    // An infinite x counts as no offset given. Returning without SetOffset leaves the camera
    // unset, so onFrame tries again.
    if (!camera || !car || std::isinf(car->cameraOffset.x)) return;
    camera->SetOffset(car->cameraOffset.x, car->cameraOffset.y);
}
