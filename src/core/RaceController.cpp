// The race controller's life in its scene: choosing and creating the race, the test races, the
// per-frame progress and ranking cadence, items, respawns and the small race-upkeep operations.
#include "core/RaceController.h"

#include <stdexcept>
#include <typeinfo>

#include "core/AudioControllerHooks.h"
#include "core/DebugMenuData.h"
#include "core/GameFlowHooks.h"
#include "core/LocalTestKIRace.h"
#include "core/LocalTestMultiplayerRace.h"
#include "core/MapControllerAdapter.h"
#include "core/MapControllerHooks.h"
#include "core/MapDatabase.h"
#include "core/MenuSettings.h"
#include "core/MultiplayerRace.h"
#include "core/PostProcessingHooks.h"
#include "core/Race.h"
#include "core/RaceUiHooks.h"
#include "core/SingleplayerExplorationRace.h"
#include "core/SingleplayerRace.h"
#include "core/StandaloneGameFlow.h"
#include "core/TutorialRace.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "multiplayer/BluetoothConnectionHooks.h"
#include "testbench/DevRaceOptions.h"
#include "vehicles/Vehicle.h"

// Picks one race for the scene, owns it and keeps it current. onStart chooses between tutorial,
// developer race and game flow; the last is built in a task, because the scene wiring may come
// later than onStart. Every path hands its race to SetRace, and from then on onFrame refreshes
// progress and ranking, while the item, respawn and upkeep methods act on that same race. Until a
// race exists, and again after DestroyCurrentRace, race_ is null, so those that use it test it
// first.
RaceController::RaceController() {
    // A first message numbered 0 must count as newer than "nothing handed back yet".
    latestRocketData.msgNr = -1;
    latestDrivingInfo.msgNr = -1;
}

RaceController::~RaceController() = default;

// Looks for the audio object once and keeps a reference only if it carries the audio component. If
// it is absent now, audio() goes on returning null, so its callers must handle null.
void RaceController::onCreate() {
    if (engine::SceneObject* object = engine().find(AudioControllerHooks::kObjectName))
        if (object->getComponent<AudioControllerHooks>() != nullptr) audioControllerObject_ = object->ref();
}

void RaceController::onStart() {
    ChooseRace();
    if (engine::SceneObject* object = engine().find(PostProcessingHooks::kObjectName))
        postProcessingObject_ = object->ref();
}

// The order decides: a tutorial object wins even when a game flow object is also present. Only a
// scene with neither falls through to a developer race, which is Map_Testing_KI unless
// DevRaceOptions names another mode.
void RaceController::ChooseRace() {
    if (engine().find("TutorialController") != nullptr) {
        SetRace(TutorialRace::GenerateNew(this));
        race_->catchingUpEnabled = false;
        return;
    }
    if (engine().find("GameFlowController") == nullptr) {
        GenerateRace_Debug(DevRaceOptions::mode.value_or(SingleMultiPlayerMode::Map_Testing_KI));
        return;
    }
    // The game flow object exists, but its pointer may not be wired into this controller yet, so
    // creation waits in a task and race_ can still be null when onStart returns.
    startTask(WaitForGameFlowAndCreateRace());
}

engine::Task RaceController::WaitForGameFlowAndCreateRace() {
    const double deadline = engine().time().realtimeSinceStartup() + kWiringTimeout_s;
    // Ends on whichever comes first, the wiring or the deadline, so the pointer has to be tested
    // again afterwards to tell the two apart.
    co_await engine::waitUntil(
        [this, deadline] { return gameFlowController != nullptr || engine().time().realtimeSinceStartup() >= deadline; });
    if (gameFlowController == nullptr) {
        // Without the game flow there is nothing to build the race from; say so instead of waiting for ever.
        engine::Log::error("RaceController: the scene builder did not wire in the game flow within {} s; no race",
                           kWiringTimeout_s);
        co_return;
    }
    CreateRaceFromGameFlow();
}

// Needs gameFlowController to be set. Only Multiplayer and Singleplayer build a race here; any
// other mode leaves race_ as it was.
void RaceController::CreateRaceFromGameFlow() {
    const RaceBuildInformation info = gameFlowController->GetRaceBuildInformation();
    const auto& participants = gameFlowController->GetGameParticipants();
    switch (info.SingleMultiPlayerMode()) {
        case SingleMultiPlayerMode::Multiplayer:
            SetRace(MultiplayerRace::GenerateFromRaceBuildInformation(this, info, participants));
            race_->catchingUpEnabled = true;
            // After the race exists, so that a ready report already waiting in the store finds
            // the participant it marks.
            RegisterBluetoothListeners();
            engine::Log::info("BT: Initializing COnnectivity");
            // The link is looked up through mapController, which may be wired later than the game
            // flow. Until this task has finished, bluetoothConnection() is null and the ready
            // handshake treats that as not connected.
            startTask(WaitForMapControllerAndInitConnectivity());
            break;
        case SingleMultiPlayerMode::Singleplayer:
            SetRace(SingleplayerRace::GenerateFromRaceBuildInformation(this, info, participants));
            race_->catchingUpEnabled = true;
            break;
        default:
            break;
    }
}

engine::Task RaceController::WaitForMapControllerAndInitConnectivity() {
    const double deadline = engine().time().realtimeSinceStartup() + kWiringTimeout_s;
    co_await engine::waitUntil(
        [this, deadline] { return mapController != nullptr || engine().time().realtimeSinceStartup() >= deadline; });
    if (mapController == nullptr) {
        engine::Log::error("RaceController: no scene builder wired in within {} s; the link is not looked up",
                           kWiringTimeout_s);
        co_return;
    }
    bluetoothConnection_ = mapController->InitConnectivity();
}

// The adapter is owned here and mapController only points into it, so both are replaced together.
// Setting the pointer also releases the task that waits to look up the link.
void RaceController::SetMapController(MapController* controller) {
    mapControllerAdapter_ = std::make_unique<MapControllerAdapter>(controller);
    mapController = mapControllerAdapter_.get();
}

BluetoothConnectionHooks* RaceController::bluetoothConnection() const { return bluetoothConnection_.get(); }

// Takes ownership and destroys the race held before. The rocket records are per race: IDs left
// over from the previous one would count as copies already made.
void RaceController::SetRace(std::unique_ptr<Race> race) {
    race_ = std::move(race);
    copiedRocketIDs_.clear();
    latestRocketFollowingStatesBT.clear();
}

// Fills the static debug menu data first and then generates the race from it, so the settings must
// be written before each SetRace. Multiplayer_Exploration builds nothing and keeps the current
// race; Singleplayer and Multiplayer are not test modes and throw.
void RaceController::GenerateRace_Debug(SingleMultiPlayerMode mode) {
    using M = SingleMultiPlayerMode;
    // The test race runs on the map of the scene already open, so the map is derived from the
    // active scene's name and not from a menu choice.
    if (mode == M::Map_Testing_Single || mode == M::Map_Testing_Multi || mode == M::Map_Testing_KI ||
        mode == M::Singleplayer_Exploration) {
        DebugMenuData::SelectedMap = MapDatabase::FindAvailableMapByInternalName(engine().scenes().activeScene()
                                                                                     ? engine().scenes().activeScene()->name()
                                                                                     : std::string());
    }
    // A developer run may choose the direction and the laps (DevRaceOptions); otherwise the scene's own.
    if (DevRaceOptions::direction) DEBUG_RACE_direction = *DevRaceOptions::direction;
    // A developer's lap count replaces the mode's own: with laps set to 2, both the 4 of the
    // single test and the 20 of the KI test become 2.
    const auto totalRaces = [](int32_t own) { return DevRaceOptions::laps.value_or(own); };
    // The three map tests write through RaceSettings-> in the switch, so it has to be filled here.
    // Exploration does not use it and leaves direction and settings untouched.
    if (mode == M::Map_Testing_Single || mode == M::Map_Testing_Multi || mode == M::Map_Testing_KI) {
        DebugMenuData::Direction = DEBUG_RACE_direction;
        DebugMenuData::RaceSettings = ::RaceSettings();
        DebugMenuData::RaceSettings->_mapSelectionMode = MapSelectionMode::RANDOM;
    }
    auto singlePlayer = [](AvailableVehicles car, AvailabeMaterials paint) {
        PlayerSettingsSingle player;
        player._id = 0;
        player._selectedVehicle = car;
        player._selectedVehicleMaterial = paint;
        return player;
    };
    switch (mode) {
        case M::Map_Testing_Single:
            DebugMenuData::SingleMultiPlayerMode = M::Singleplayer;
            DebugMenuData::RaceSettings->_totalRaces = totalRaces(4);
            DebugSingleplayerMenuData::Player = singlePlayer(AvailableVehicles::LevitatingCar, AvailabeMaterials::GOLD);
            DebugSingleplayerMenuData::Enemies.clear();
            SetRace(SingleplayerRace::DebugGenerateFromSingleplayerMenuData(this));
            race_->catchingUpEnabled = true;
            break;
        case M::Map_Testing_Multi:
            DebugMenuData::SingleMultiPlayerMode = M::Map_Testing_Multi;
            DebugMenuData::RaceSettings->_totalRaces = totalRaces(4);
            DebugMultiplayerMenuData::Player = PlayerSettingsMulti(0, ParticipantType::Server, AvailableVehicles::CompactRallyCar,
                                                                  AvailabeMaterials::LIME);
            DebugMultiplayerMenuData::Enemies = {PlayerSettingsMulti(1, ParticipantType::Client,
                                                                     AvailableVehicles::CompactRallyCar, AvailabeMaterials::PINK)};
            SetRace(LocalTestMultiplayerRace::GenerateFromMenuData(this));
            race_->catchingUpEnabled = false;
            break;
        case M::Map_Testing_KI: {
            DebugMenuData::SingleMultiPlayerMode = M::Map_Testing_Multi;
            DebugMenuData::RaceSettings->_totalRaces = totalRaces(20);
            // A copy, so the game mode and driver strength forced for this test do not alter the
            // shared menu settings.
            MenuSettings settings = MenuSettings::Instance();
            settings.gameMode = GameMode::VERSUS;
            settings.kiType = AvailableKis::MEDIUM;
            standaloneGameFlow_ = std::make_unique<StandaloneGameFlow>(std::move(settings));
            gameFlowController = standaloneGameFlow_.get();
            DebugMultiplayerMenuData::Player = PlayerSettingsMulti(0, ParticipantType::Server, AvailableVehicles::SteampunkCar,
                                                                  AvailabeMaterials::BLUE);
            DebugMultiplayerMenuData::Enemies.clear();
            if (DevRaceOptions::testDrivers)
                SetRace(LocalTestKIRace::GenerateWithTestDrivers(this, *DevRaceOptions::testDrivers));
            else
                SetRace(LocalTestKIRace::GenerateFromMenuData(this));
            race_->catchingUpEnabled = false;
            break;
        }
        case M::Singleplayer_Exploration:
            DebugMenuData::SingleMultiPlayerMode = M::Singleplayer_Exploration;
            DebugSingleplayerMenuData::Player = singlePlayer(AvailableVehicles::LevitatingCar, AvailabeMaterials::GOLD);
            DebugSingleplayerMenuData::Enemies.clear();
            SetRace(SingleplayerExplorationRace::DebugGenerateFromSingleplayerMenuData(this));
            race_->catchingUpEnabled = false;
            break;
        case M::Multiplayer_Exploration:
            break;
        default:
            throw std::invalid_argument("Generate Race Debug: choose either MapTestingSingle oder MapTestingMulti ");
    }
}

void RaceController::onFrame() {
    // Progress and ranking only read the cars' poses, so they follow the rendered frame counter
    // as the race interface (their reader) does; nothing here acts on the physics state.
    const int64_t f = engine().time().frameCount;
    // Progress runs on frames 1, 5, 9, 13 and ranking on 1, 9, 17. Each ranking frame is thus also
    // a progress frame, and as progress comes first the ranking works on fresh values.
    if (race_ && f % 4 == 1) race_->RefreshRaceProgressAllParticipants();
    if (race_ && f % 8 == 1) race_->EvaluateRanking();
    // typeid matches the exact type only, so a race class derived from MultiplayerRace would not
    // fetch rocket states here.
    if (race_ && typeid(*race_) == typeid(MultiplayerRace)) FetchLatestRocketFollowingStates();
}

// Caches the component but searches again once the cached one is gone or was not found. The result
// can be null, so callers test it.
RaceUiHooks* RaceController::GetRaceUIController() {
    if (RaceUiHooks* cached = _raceUIController.get()) return cached;
    engine::SceneObject* object = engine().find(RaceUiHooks::kObjectName);
    RaceUiHooks* ui = object != nullptr ? object->getComponent<RaceUiHooks>() : nullptr;
    _raceUIController = ui;
    return ui;
}

// A rocket is launched at once, whereas a boost only marks the participant; draining the fill is
// the work of ConsumeBoost. The item is used up in every case, including a type with no action
// here.
void RaceController::ActivateItem(RaceParticipant& actor) {
    switch (actor.currentItemReadyForUse) {
        case ItemType::SHOOT_FOLLOW_ROCKET:
            GenerateFollowRocket_AsActor(actor);
            break;
        case ItemType::BOOST_SPEED:
            actor.currentItemConsequenceOnMe = ItemConsequence::BOOST_SPEED;
            break;
        default:
            break;
    }
    actor.currentItemReadyForUse = ItemType::NONE;
}

void RaceController::ActivateBoostItemAsPlayer() {
    if (!race_) return;
    if (RaceParticipant* player = race_->FindPlayer()) ActivateItem(*player);
}

void RaceController::AgressiveBoostingAsPlayer() {
    const int64_t now = engine::Clock::Now();
    // Limits the text to one per interval: after one shown at 10000 ms, a call at 13000 is still
    // dropped and one at 13001 shows the next.
    if (_lastTimeOfShowingAgressiveBoosting + kAgressiveBoostingTextInterval_ms >= now) return;
    const int pick = engine().random().range(0, static_cast<int>(agressiveBoostsInfoTexts.size()));
    if (RaceUiHooks* ui = GetRaceUIController()) ui->ShowInfoText(agressiveBoostsInfoTexts[static_cast<size_t>(pick)]);
    _lastTimeOfShowingAgressiveBoosting = now;
}

// The component is fetched on each call, since onStart stores the object without checking for it.
// In a scene without the effect, the call does nothing.
void RaceController::SetPostProcessingBoostEffect(bool value) {
    engine::SceneObject* object = postProcessingObject_.get();
    PostProcessingHooks* effects = object != nullptr ? object->getComponent<PostProcessingHooks>() : nullptr;
    if (effects == nullptr) return;
    if (value)
        effects->StartBoostEffect();
    else
        effects->StopBoostEffect();
}

// Drains the fill by the factor per second: with 1.0 and a factor of 0.5, a 0.02 s frame takes
// 0.01 and the boost lasts about 2 s. It stops early when something else changes the consequence.
// The participant is read again after each frame, so it must outlive the task.
engine::Task RaceController::ConsumeBoost(RaceParticipant* participant, float boostConsumptionFactor) {
    while (participant->currentBoostFillState > 0.0f &&
           participant->currentItemConsequenceOnMe == ItemConsequence::BOOST_SPEED) {
        participant->currentBoostFillState -= boostConsumptionFactor * engine().time().deltaTime();
        co_await engine::nextFrame();
    }
    // The last step usually overshoots, for instance 0.004 - 0.01 = -0.006; the fill is then set
    // to 0 and the boost ended. If the boost was cut short with fill left, that remainder is kept.
    if (participant->currentBoostFillState < 0.0f) {
        participant->currentBoostFillState = 0.0f;
        participant->currentItemConsequenceOnMe = ItemConsequence::NONE;
    }
}

engine::Task RaceController::ResetItemConsequenceAfterMillis(RaceParticipant* participant, int64_t millis) {
    // Dividing by 1000.0 keeps fractions of a second: 1500 ms waits 1.5 s, where integer division
    // would give 1.
    co_await engine::waitSeconds(static_cast<double>(millis) / 1000.0);
    participant->currentItemConsequenceOnMe = ItemConsequence::NONE;
}

void RaceController::RespawnPlayerToLastKnownRaceProgress() {
    if (!race_ || mapController == nullptr) return;
    RaceParticipant* player = race_->FindPlayer();
    if (player == nullptr) return;
    const auto [position, rotation] = race_->GetTransformOfLastKnownRaceProgress(*player);
    // Both parts are optional; without a known position and rotation the car stays where it is.
    if (!position || !rotation) return;
    constexpr float kRespawnHeight = 5.0f;  // metres above the ideal line
    // Only the height changes: a point at y = 12 puts the car at y = 17, from where it drops onto
    // the track.
    mapController->RespawnPlayerToPosRot(*player, *position + glm::vec3(0.0f, kRespawnHeight, 0.0f), *rotation);
}

void RaceController::ResetPlayerPositionToStart() {
    if (!race_ || mapController == nullptr) return;
    if (RaceParticipant* player = race_->FindPlayer()) mapController->RespawnParticipantPositionToStart(*player);
}

void RaceController::DestroyCurrentRace() {
    // Must come before the reset below, because DestroyRace is given the race itself. Without a
    // map controller this step is skipped, but the race is still released.
    if (race_ && mapController != nullptr) mapController->DestroyRace(*race_);
    // The cars go at the end of the frame, the race now: they must not keep pointing at its participants.
    if (race_)
        for (const auto& participant : race_->Participants())
            if (auto* car = dynamic_cast<Vehicle*>(participant->vehicle.get())) car->raceParticipant = nullptr;
    race_.reset();
}

void RaceController::ToggleCatchingUp() {
    if (race_) race_->catchingUpEnabled = !race_->catchingUpEnabled;
}

// Ranks at once, outside the frame cadence, using the progress from the latest refresh; it does
// not refresh progress itself.
void RaceController::RefreshRanksOfAllParticipants() {
    if (race_) race_->EvaluateRanking();
}

AudioControllerHooks* RaceController::audio() const {
    engine::SceneObject* object = audioControllerObject_.get();
    return object != nullptr ? object->getComponent<AudioControllerHooks>() : nullptr;
}

void RaceController::WarnAudioControllerMissing() const {
    engine::Log::warning(
        "The audio Controller is not available. This usually means that you didn't enterthrough Main Menu. If You "
        "did there is an Error");
}
