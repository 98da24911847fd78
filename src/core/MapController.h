// The race scene builder on every track scene's "MapController" object: loads the race interface,
// wires the race controller, builds the track elements of the race's direction, reads the grid and
// the checkpoint sensors, spawns every participant's car and starts the countdown or the ready
// handshake. During the race it relays sensor hits to the race and respawns cars fallen into water.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/IMapController.h"
#include "core/Race.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "vehicles/VehicleMode.h"

class FollowRocketHooks;
class GameFlowHooks;
class IRaceCamera;
class IRaceController;
class IRaceLink;
class Race;
class VehicleBaseControl;

class Test_KI;

class MapController : public IMapController {
public:
    static constexpr const char* kRaceUiScene = "Race-UI";

    // How a race of one type is built: what to wait for, which direction elements to load, where
    // each car stands and in which mode, and what follows the spawning.
    struct BuildPlan {
        enum class Then { StartCountdown, ReadyHandshake, NoCountdown, CountdownOnceCameraFollows };
        bool waitForLink = false;
        bool items = true, sensors = true, globalElements = true;
        bool routeCheckpoints = false;  // only a race of rule-based test drivers reads them
        bool slotByStartPosition = false;  // else by participant ID
        VehicleMode mode = VehicleMode::STANDING;
        bool waitForRaceUi = false;
        bool cameraOnFirstParticipant = false;  // else on the player
        bool logSceneName = false;
        Then then = Then::StartCountdown;
    };
    // By the race's exact type; nothing for a type the builder does not know.
    static std::optional<BuildPlan> PlanFor(const Race& race);

    ~MapController() override;

    // Fields.
    engine::ComponentRef<IRaceLink> bluetoothConnection;  // multiplayer races only
    engine::ComponentRef<IRaceCamera> mainCamera;
    std::vector<glm::vec3> startPositions;  // grid slots by number
    std::vector<glm::quat> startRotations;
    engine::ObjectRef go1, go2, rocketAim, rocketAim2;  // debug markers
    // The longest the build waits for another component's result before giving up with an error
    // (unscaled seconds); the clock synchronisation has a limit of its own on the link.
    double waitLimit_s = 30.0;
    double clockSyncWaitLimit_s = 40.0;
    double waterRespawnDelay_s = 1.5;  // game time
    float waterRespawnLift_m = 2.0f;

    IRaceController* GetRaceController() const override;
    void SetRaceController(IRaceController* controller);

    // Engine hooks.
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // From the track elements.
    void RaceParticipantInCheckpoint(RaceParticipant& participant, int32_t checkpointIndex) override;
    void RaceParticipantInWater(RaceParticipant& participant, const glm::vec3& respawnPosition,
                                const glm::quat& respawnRotation, float waterLevel) override;

    // From the race controller.
    void RespawnParticipantPositionToStart(RaceParticipant& participant);
    void RespawnPlayerToPosRot(RaceParticipant& participant, const glm::vec3& position, const glm::quat& rotation);
    void DestroyRace(Race& race);
    void SetCameraTarget(engine::SceneObject* target);
    // Finds the link object "BluetoothConnection" for a multiplayer race.
    void InitConnectivity();
    void BuildRace();
    void SetPosRocket(const glm::vec3& position);
    void SetPosRocket2(const glm::vec3& position);
    // Debug aid: shows "AimIndicator" where the other phone's car is estimated now and
    // "AimIndicator2" where it is aimed, with two red rays at the aimed pose; off, or without a
    // race controller, both are hidden.
    void SetBluetoothAimIndicators(bool value);
    // A rocket object from "Items/rocket_002" under a new "RocketContainer", heightAboveActor
    // metres above position: the flying rocket when asActor, else the copy of the other phone's.
    FollowRocketHooks* GenerateFollowRocket(const std::string& ID, const glm::vec3& position, const glm::quat& rotation,
                                            bool asActor, float heightAboveActor);
    // The rocket's object and its container go after s seconds of game time.
    void DeleteFollowRocketAfterSeconds(FollowRocketHooks& rocket, float s);

    // Build steps, in the order the build task runs them.
    void LoadDirectionElements(Race& race, bool items, bool sensors, bool globalElements,
                               bool routeCheckpoints = false);
    // Grid slots from "StartPositions"; true when slot n was read from "StartPosition_n".
    bool HasStartSlot(int32_t slot) const;

    // A rule-based test car entered a route checkpoint: passed to the current race.
    void KIVehicleInCheckpoint(Test_KI& vehicle, int32_t checkpointIndex);
    // The route checkpoints of the loaded direction elements: objects tagged "KI_Checkpoint" named
    // "KI_Checkpoint_<index>_<option>" with their last child as target, by index and option.
    // Malformed names, objects without a child and repeated index-option pairs are skipped with a
    // warning (the first wins).
    static Race::KICheckpointTable CollectKICheckpoints();

private:
    engine::Task BuildRaceTask();
    engine::Task BuildFor(BuildPlan plan);
    engine::Task WaitFor(std::function<bool()> condition, double limit_s, std::string what, bool& met);
    engine::Task SubmitCheckpointSensors(std::map<int32_t, engine::ObjectRef> sensors);
    engine::Task CountdownOnceCameraFollows();
    engine::Task DestroyAfterSeconds(engine::ObjectRef object, double s);
    engine::Task WaterRespawn(engine::ComponentRef<VehicleBaseControl> car, glm::vec3 position, glm::quat rotation);

    Race* CurrentRace() const;
    void ReadGrid();
    std::map<int32_t, engine::ObjectRef> ReadCheckpointSensors();
    void GenerateCar(const Race& race, RaceParticipant& participant, int32_t slot, VehicleMode mode);
    void TakeCameraOffsetFromPlayer();
    void SetupCameraRidePoints();

    GameFlowHooks* GameFlow() const;

    engine::ComponentRef<IRaceController> raceController_;
    engine::ObjectRef gameFlowObject_;
    std::vector<bool> slotRead_;
};
