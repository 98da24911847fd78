// The component that runs the race of a race scene: it chooses and creates the Race, runs the
// countdown (in multiplayer after the ready handshake), refreshes progress and ranking at a frame
// cadence, uses the items participants hold, and handles pause, resume, quit and restart together
// with their Bluetooth commands. Its rocket side (launches, explosions, rocket and driving
// messages) is in RaceControllerRockets.cpp. The scene builder wires it to itself and to the game flow.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <glm/vec3.hpp>

#include "core/AimIndication.h"
#include "core/CountdownHandler.h"
#include "core/IRaceController.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceDirection.h"
#include "core/SingleMultiPlayerMode.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "multiplayer/DrivingInfo02.h"
#include "multiplayer/Rocket_Following_Data.h"

class AudioControllerHooks;
class BluetoothConnectionHooks;
class FollowRocketHooks;
class GameFlowHooks;
class MapController;
class MapControllerHooks;
class PostProcessingHooks;
class Race;
class RaceParticipant;
class RaceUiHooks;
class RaceVehicle;
class StandaloneGameFlow;

class RaceController : public IRaceController {
public:
    static constexpr const char* kPauseMenuScene = "Pause-Menu";
    static constexpr const char* kSettingsMenuScene = "Settings-Menu";
    static constexpr int64_t kCountdownDuration_ms = 4000;
    static constexpr int64_t kAgressiveBoostingTextInterval_ms = 3000;
    // How long the race choice waits for the scene builder to wire in the game flow and itself.
    static constexpr double kWiringTimeout_s = 10.0;
    // How often the multiplayer ready report is repeated until the countdown runs.
    static constexpr double kReadyRepeatInterval_s = 1.0;

    RaceController();
    ~RaceController() override;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Set by the scene builder (tests may set them directly). gameFlowController is not owned (the
    // test race's stand-in is); mapController is the scene builder seen through MapControllerHooks.
    GameFlowHooks* gameFlowController = nullptr;
    MapControllerHooks* mapController = nullptr;
    void SetMapController(MapController* controller) override;
    void SetGameFlowController(GameFlowHooks* gameFlow) override { gameFlowController = gameFlow; }

    Race* currentRace() const { return race_.get(); }
    Race* GetCurrentRace() override { return race_.get(); }
    // The running countdown; none before it starts and again after it ends.
    CountdownHandler* Countdown() { return countdown_ ? &*countdown_ : nullptr; }
    // The link object found for a multiplayer race; null otherwise.
    BluetoothConnectionHooks* bluetoothConnection() const;

    // Race choice and test races.
    void GenerateRace_Debug(SingleMultiPlayerMode mode);

    // Countdown and the multiplayer ready handshake.
    void StartCountdown() override;
    void MeReadyForCountdown() override;
    void CheckForCountdownStart() override;

    RaceUiHooks* GetRaceUIController() override;

    // Items.
    void ActivateItem(RaceParticipant& actor) override;
    void ActivateBoostItemAsPlayer();
    void AgressiveBoostingAsPlayer() override;
    void SetPostProcessingBoostEffect(bool value) override;
    engine::Task ConsumeBoost(RaceParticipant* participant, float boostConsumptionFactor);
    engine::Task ResetItemConsequenceAfterMillis(RaceParticipant* participant, int64_t millis);

    // Respawns, race upkeep and debug aids.
    void RespawnPlayerToLastKnownRaceProgress();
    void ResetPlayerPositionToStart();
    void DestroyCurrentRace();
    void ToggleCatchingUp();
    void RefreshRanksOfAllParticipants();
    const std::string& GetDebugText() const { return debugText; }
    // The debug overlay's buttons: the race camera looks behind or ahead; the retired quick single
    // race destroys the race and reports that it is gone.
    void ToggleCameraPosition();
    void QuickSingleplayer();

    // Pause, resume, quit, restart.
    void PauseGame(bool initiator, RaceUiHooks* raceUiController);
    void UnPauseGame(bool initiator);
    void OnHardExitGame();
    void OnRestartRace();
    bool IsGamePaused() const { return _gameIsPaused; }
    int64_t TotalTimeInPause() const { return _totalTimeInPause; }

    // Bluetooth listeners of a multiplayer race.
    void EnemyReadyForCountdown();
    void Command_StartCountdown();
    void Command_SubmitRaceTime();
    void OnBtPauseGame();
    void OnBtUnpauseGame();
    void OnBtHardExitGame();
    void OnBtRestartRace();

    // Rockets and the same-phone message hand-back.
    void GenerateFollowRocket_AsActor(RaceParticipant& actor);
    void Command_GenerateRocketFollow_AsBTEnemy();
    void ExplodeRocket_AsActor(FollowRocketHooks& rocket_Actor, RaceVehicle* victim);
    void ExplodeRocket_AsEnemyWhenNoBTMessageArrives(FollowRocketHooks& rocket_Enemy);
    void Command_ExplodeRocketFollow_AsBTEnemy();
    void FetchLatestRocketFollowingStates();
    std::optional<MessageStructs::Rocket_Following_Data> GetLatestRocketFollowingStateBT(const std::string& rocketID) const;
    void SendDrivingInfoToEnemyOnSameDevice(const MessageStructs::DrivingInfo02& msg, int64_t delay_ms);
    MessageStructs::DrivingInfo02 GetLatestDrivingInfo();
    bool CanFetchSimulatedDrivingInformation() const { return drivingInfoCanBeFetched; }
    // The remote human car's estimate now and its aim; success false (and all zero) without one.
    AimIndication GetAimIndication(bool& success) const override;
    void SendRocketInfoToEnemyOnSameDevice(const MessageStructs::Rocket_Following_Data& msg, int64_t delay_ms);

    RaceDirection DEBUG_RACE_direction = RaceDirection::REVERSED;
    const std::array<std::string, 3> agressiveBoostsInfoTexts{"DAAAAAMN, CALM DOWN!", "DAAMN, RELAX!",
                                                              "wtf is wrong with you"};
    const glm::vec3 rocketSpawnPosDelta{0.0f, 0.5f, 0.0f};  // metres: half the world up axis
    // Height above the given position at which rocket objects are made, metres.
    static constexpr float kRocketHeightAboveActor = 1.1f;
    // The most copies of the other phone's rockets alive at once; a launch beyond is refused.
    static constexpr size_t kMaxRocketCopies = 8;
    // Received rocket poses further from the origin (m) or faster (m/s) are refused.
    static constexpr float kMaxRocketPoseDistance_m = 10000.0f;
    static constexpr float kMaxRocketPoseSpeed_mps = 300.0f;
    bool hardExitExecuted = false;

private:
    void ChooseRace();
    engine::Task WaitForGameFlowAndCreateRace();
    engine::Task WaitForMapControllerAndInitConnectivity();
    void CreateRaceFromGameFlow();
    void RegisterBluetoothListeners();
    engine::Task CountdownEndWatch();
    engine::Task RepeatReadyUntilCountdown();
    void EndCountdown();
    void GiveRaceIdToCars(int32_t raceID);
    void Quit();
    void Restart();
    template <class Record>
    void SendCommand(uint8_t key, const Record& record);
    AudioControllerHooks* audio() const;
    void WarnAudioControllerMissing() const;
    void SetRace(std::unique_ptr<Race> race);

    std::unique_ptr<Race> race_;
    std::unique_ptr<StandaloneGameFlow> standaloneGameFlow_;
    std::unique_ptr<MapControllerHooks> mapControllerAdapter_;
    std::optional<CountdownHandler> countdown_;
    engine::TaskHandle readyRepeat_;
    engine::ObjectRef audioControllerObject_;
    engine::ObjectRef postProcessingObject_;
    engine::ComponentRef<RaceUiHooks> _raceUIController;
    engine::ComponentRef<BluetoothConnectionHooks> bluetoothConnection_;

    int64_t _lastTimeOfShowingAgressiveBoosting = -1;  // Clock ms
    std::map<std::string, MessageStructs::Rocket_Following_Data> latestRocketFollowingStatesBT;
    std::set<std::string> copiedRocketIDs_;  // every copy made in this race, so none is made twice
    MessageStructs::Rocket_Following_Data latestRocketData;
    MessageStructs::DrivingInfo02 latestDrivingInfo;
    bool drivingInfoCanBeFetched = false;
    bool _gameIsPaused = false;
    int64_t _timeOfPauseStart = 0;   // Clock ms
    int64_t _totalTimeInPause = 0;   // ms
    float _timeScaleBeforePause = 1.0f;
    bool _restartExecuted = false;
    std::string debugText;
};
