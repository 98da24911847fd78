/*
 * Runs the menu: it restores the last choices into MenuSettings, picks the first view from the
 * game flow state and then moves between views through callbacks handed to one shared list. A
 * view's Enter method clears the panels, fills the list and sets its callbacks; browsing runs a
 * Change method, OK a Confirm method and back a Back method. MenuSettings is the state they share,
 * while ShowroomTask runs beside them and follows nextShowroomMap. The paths part on IsLinkActive
 * and IsServerPhone, and a single player's ends in ConfirmMenuSingleplayer, which saves and hands
 * over to the game flow controller.
 */
#include "frontend/menu/MenuPipeline.h"

#include <algorithm>
#include <exception>

#include "core/GameFlowController.h"
#include "core/MapDatabase.h"
#include "core/MenuSettings.h"
#include "core/PlayerSettings.h"
#include "core/SavingSystem.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "multiplayer/BluetoothConnection.h"
#include "frontend/MenuPiplineUtils.h"
#include "frontend/audio/AudioController.h"
#include "frontend/loading/LoadingScreen.h"
#include "frontend/menu/DirectionSelection.h"
#include "frontend/menu/InfoPanel.h"
#include "frontend/menu/MenuSelectionScrollbar.h"
#include "frontend/menu/QuestionPanel.h"
#include "frontend/menu/VehicleDescriptionBoard.h"
#include "frontend/showroom/ShowroomScenes.h"
#include "frontend/showroom/SphericalCam.h"
#include "frontend/showroom/VehicleMenuConfigurationSpawner.h"
#include "frontend/showroom/VehicleShworoomTextController.h"
#include "opponents/KIDatabase.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleMaterialDatabase.h"

namespace {

// Shared by the whole process. Init reads it when it sets up the debug button, so a later change
// does not reach a button that is already set up.
bool developerMode = false;

// A reference that is not set is skipped, so the views can switch elements without checking for
// them first.
void setActive(const engine::ObjectRef& ref, bool on) {
    if (auto* o = ref.get()) o->setActive(on);
}

// A component is switched through its object, which takes the object's other components and its
// children along.
template <typename T>
void setActive(const engine::ComponentRef<T>& ref, bool on) {
    if (auto* c = ref.get()) c->object().setActive(on);
}

// The fallback at start-up and the map view both use this list, so a restored track that passed
// the first is found by the second.
std::vector<MapInformation> offeredMaps() {
    return MenuPiplineUtils::FilterMapsUnderDevelopment(MapDatabase::GetAllMapInformations());
}

std::vector<VehicleInformation> offeredVehicles() {
    return MenuPiplineUtils::FilterVehiclesAvailableForUser(VehicleDatabase::GetAllVehicleInformations());
}

std::vector<MaterialInformation> offeredPaints() {
    return VehicleMaterialDatabase::GetAllMaterialInformationsAvailableForUser();
}

// The list position of a restored choice; a choice the list does not offer starts the view on its
// first entry (the choice itself was already moved there when the menu started).
template <typename Find, typename Value, typename Rows>
int startIndexOf(Find find, Value value, const Rows& rows) {
    // A finder that throws for a missing value must not keep the view from opening, so the
    // exception ends here and becomes position 0.
    try {
        return find(value, rows);
    } catch (const std::exception& e) {
        engine::Log::warning("MenuPipeline: {}; the view starts on its first entry", e.what());
        return 0;
    }
}

template <typename Value, typename Rows, typename Field>
void fallBackToFirst(Value& value, const Rows& rows, Field field, const char* what) {
    // With no rows there is nothing to fall back on: the saved value stays, and front() is not
    // called on an empty list.
    if (rows.empty()) return;
    for (const auto& row : rows)
        if (row.*field == value) return;
    // Logged before the assignment because the message names the old value. With A and B offered
    // and C saved, it reports C and the value becomes A.
    engine::Log::warning("MenuPipeline: the saved {} {} is not offered; using {}", what, enumName(value),
                         enumName(rows.front().*field));
    value = rows.front().*field;
}

}  // namespace

void MenuPipeline::SetDeveloperMode(bool on) { developerMode = on; }

// The order of the steps matters: menuSettings is set before anything reads it, the saved choices
// are in place before the direction switch calls back, and Init comes last because the views use
// both. An exception is logged and the steps after it do not run.
void MenuPipeline::onStart() {
    try {
        // 1. The log switch belongs to the build and the command line (--log, --dev).
        // 2. Records and services.
        menuSettings = &MenuSettings::Instance();
        if (auto* flow = engine().find(GameFlowController::kObjectName))
            _gameFlowController = flow->getComponent<GameFlowController>();
        if (!_gameFlowController) engine::Log::error("MenuPipeline: no \"GameFlowController\"; Start cannot leave the menu");
        // 3.
        engine().time().timeScale = 1.0f;
        // 4.
        if (redoTutorialButton) redoTutorialButton->onClick.replaceListeners([this] { OnRedoTutorial(); });
        setActive(redoTutorialButton, false);
        setActive(startGameButton, false);
        setActive(buyButton, false);
        // 5.
        User& user = User::Instance();
        setMoneyText(user.settings.money);
        // 6. The last seven choices; one the menu no longer offers falls back to its list's first entry.
        const UserInformation& info = user.userInformation;
        MenuSettings& m = *menuSettings;
        m.vehicleMainPlayer = info.lastVehicle;
        m.materialOfMainPlayer = info.lastMaterial;
        m.kiType = info.lastKIDifficulty;
        m.selectedMap = info.lastMap;
        m.mapDirection = info.lastDirection;
        // A saved count outside the limits moves to the nearer one. The lap view uses this number
        // minus one as a list position.
        m.numberOfLaps = std::clamp(info.lastNumberOfLaps, UserInformation::kMinLaps, UserInformation::kMaxLaps);
        m.gameMode = info.lastGameMode;
        fallBackToFirst(m.selectedMap, offeredMaps(), &MapInformation::mapEnumRespresentation, "track");
        fallBackToFirst(m.vehicleMainPlayer, offeredVehicles(), &VehicleInformation::vehicleEnumRespresentation, "car");
        fallBackToFirst(m.materialOfMainPlayer, offeredPaints(), &MaterialInformation::materialEnumRepresentation, "paint");
        fallBackToFirst(m.kiType, KIDatabase::GetAllKiInformations(), &KiInformation::kiType, "difficulty");
        // 7.
        if (directionSelection)
            directionSelection->Init([this] { OnMapNormalDirButton(); }, [this] { OnMapReversedDirButton(); },
                                     m.mapDirection);
        // 8.
        Init();
    } catch (const std::exception& e) {
        engine::Log::error("MenuPipeline: start-up failed: {}", e.what());
    }
}

void MenuPipeline::Init() {
    // A first-time player is sent to the tutorial and the rest is skipped, so no link object,
    // showroom or view is set up on this path.
    if (!User::Instance().userInformation.hasPlayedBefore) {
        if (_gameFlowController) _gameFlowController->LoadTutorial();
        return;
    }
    // The link object: made once per process, switched off until a pairing view needs it.
    MakeLinkObjectOnce();
    // Back from a linked race: the exchange and the listeners resume with this menu.
    if (IsLinkActive()) {
        RegisterMessageListenersBluetooth();
        StartExchangeLoop();
    }
    InitShowroom();
    EnterFirstView();
    // Started after InitShowroom and EnterFirstView, so the first view is already filled when the
    // loading page goes away.
    startTask(UnloadLoadingSceneTask());
    if (DebugQuickMenuTransfer) {
        DebugQuickMenuTransfer->onClick.replaceListeners([this] { OnDebugQuickStart(); });
        setActive(DebugQuickMenuTransfer, developerMode);
    }
}

void MenuPipeline::EnterFirstView() {
    // Without a controller the menu behaves as on a first start and opens the main view.
    const GameFlowState state = _gameFlowController ? _gameFlowController->GetGameFlowState()
                                                    : GameFlowState::MENU_FIRST_GAME_START;
    const MenuSettings& m = *menuSettings;
    const bool single = m.singleMultiPlayerMode == SingleMultiPlayerMode::Singleplayer;
    const bool multi = m.singleMultiPlayerMode == SingleMultiPlayerMode::Multiplayer;
    switch (state) {
    case GameFlowState::MENU_FIRST_GAME_START:
    case GameFlowState::MENU_RETURNING_FROM_TUTORIAL:
        try {
            ApplyCurrentSettings();
        } catch (const std::exception&) {
            // Volumes and the frame rate are a nicety; a failure here must not keep the menu away.
        }
        // Comes after ApplyCurrentSettings, so the saved levels have been applied before the music
        // starts.
        if (AudioController* audio = FindAudioController()) audio->PlayMusic(Playlists::MENU);
        EnterMainMenu();
        break;
    case GameFlowState::MENU_RETURNING_FROM_VERSUS:
        // PLAYER1 of a linked race chooses the track, so it goes back to the same view as a single
        // player. PLAYER2 does not, and gets the client's finished view instead.
        if (single || (multi && m.playerSelection == PlayerSelection::PLAYER1)) {
            engine::Log::info("MenuPipeline: back from a versus race; entering view {}", static_cast<int>(MenuPipelineViews::MAP_SELECTION));
            EnterMapSelection();
        } else if (multi && m.playerSelection == PlayerSelection::PLAYER2) {
            engine::Log::info("MenuPipeline: back from a versus race; entering view {}", static_cast<int>(MenuPipelineViews::MENU_FINISHED_CLIENT));
            EnterMenuFinishedClient();
        }
        break;
    case GameFlowState::MENU_RETURNING_FROM_TOURNAMENT:
        if (single || (multi && m.playerSelection == PlayerSelection::PLAYER1)) EnterGameModeSelection();
        else if (multi && m.playerSelection == PlayerSelection::PLAYER2) EnterCarSelection();
        break;
    case GameFlowState::MENU_RETURNING_CONNECTION_LOST:
        // What is left of the lost link is switched off, so the next pairing starts from nothing.
        if (IsLinkActive()) LinkConnection()->shutdownBluetooth();
        // Asked separately from the link itself, because the link object can be switched on while
        // no link is active.
        if (LinkConnection() != nullptr && LinkConnection()->object().activeSelf()) ExitBluetoothConnection();
        EnterMainMenu();
        break;
    default:
        engine::Log::error("This Game Flow State is not known");
        break;
    }
}

void MenuPipeline::ApplyCurrentSettings() {
    if (AudioController* audio = FindAudioController()) audio->ApplySavedLevels();
    User::Instance().AdjustFrameRate();
}

// Gives null when either the object or its component is absent; the callers check for that and go
// on without audio.
AudioController* MenuPipeline::FindAudioController() const {
    engine::SceneObject* object = engine().find(AudioController::kObjectName);
    return object != nullptr ? object->getComponent<AudioController>() : nullptr;
}

void MenuPipeline::InitShowroom() {
    const MenuSettings& m = *menuSettings;
    ChangeVehicleOfMainPlayer(VehicleDatabase::GetVehicleInformation(m.vehicleMainPlayer), m.materialOfMainPlayer);
    // Set before the task starts, since ShowroomTask acts on the difference between this field and
    // currentShowroomMap.
    nextShowroomMap = m.selectedMap;
    startTask(ShowroomTask());
    if (m.mapDirection == RaceDirection::REVERSED) setActive(reverseSigns, true);
    if (!IsLinkActive()) {
        HideVehicleText();
    } else {
        // With a link there are two cars to tell apart, so the other player's car and the labels
        // are shown and the label is fitted to the player's own car.
        if (_vehicleMenuConfigurationSpawner) _vehicleMenuConfigurationSpawner->ShowMultiplayerEnemy();
        if (_vehicleShworoomTextController) _vehicleShworoomTextController->ShowVehicleText();
        AdjustMainPlayerTextHeight(VehicleDatabase::GetVehicleInformation(m.vehicleMainPlayer));
    }
}

// Tries the track's own showroom, then the first offered track that has one, and gives an empty
// string when there is none. If the track has no showroom and the offered ones name "", "B" and
// "C", the result is "B".
std::string MenuPipeline::ShowroomSceneFor(AvailableMaps map) {
    try {
        const std::string& own = MapDatabase::GetMapInformation(map).mapShowroomName;
        if (!own.empty()) return own;
    } catch (const std::exception&) {
        // A track without a row has no showroom either; the fallback below serves it.
    }
    for (const MapInformation& row : offeredMaps())
        if (!row.mapShowroomName.empty()) return row.mapShowroomName;
    return {};
}

// Brings the showroom scene in line with nextShowroomMap, one turn of the loop at a time. The new
// scene is loaded and made active before the old one is unloaded, so a showroom stays in place
// during the change. Every path through the loop has to reach a wait sooner or later, or the
// engine would never get control back.
engine::Task MenuPipeline::ShowroomTask() {
    auto& scenes = engine().scenes();
    std::string currentScene;
    // Everything that lives across a wait is declared here, outside the loop: this compiler's
    // coroutines free loop-scoped locals of a suspended frame too early.
    std::string nextScene;
    std::shared_ptr<engine::SceneOperation> load, unload;
    for (;;) {
        // Cleared on each turn: when the next scene is not registered nothing is assigned to load,
        // and a leftover operation would pass the check below as if that scene had loaded.
        load.reset();
        unload.reset();
        if (currentShowroomMap == nextShowroomMap) {
            co_await engine::nextFrame();
            continue;
        }
        nextScene.clear();
        try {
            nextScene = MapDatabase::GetMapInformation(nextShowroomMap).mapShowroomName;
        } catch (const std::exception&) {
        }
        if (nextScene.empty()) {
            engine::Log::error("This map has no showroom");
            // Keep the current showroom; but with none standing yet the loading page would wait
            // for ever, so the first offered track's showroom stands in.
            if (showroomIsLoaded || (nextScene = ShowroomSceneFor(nextShowroomMap)).empty()) {
                // The condition above also has a side effect: when no showroom stands yet, it puts
                // the replacement's name into nextScene, and the code then goes on to load it.
                if (!showroomIsLoaded) showroomIsLoaded = true;  // nothing to wait for
                co_await engine::nextFrame();
                continue;
            }
        }
        // Two tracks can name the same showroom, or the replacement can already be standing;
        // either way the scene in place is the right one.
        if (nextScene == currentScene) {
            co_await engine::nextFrame();
            continue;
        }
        // An unregistered scene leaves load null, which the check below treats in the same way as
        // a failed load.
        if (engine::SceneRegistry::has(nextScene)) {
            load = scenes.loadAsync(nextScene, engine::LoadSceneMode::Additive);
            // The raw pointer stays valid through the wait because load, declared outside the
            // loop, keeps the operation alive.
            engine::SceneOperation* loading = load.get();
            co_await engine::waitUntil([loading] { return loading->isDone(); });
        }
        if (!load || !load->scene) {
            engine::Log::error("MenuPipeline: the showroom \"{}\" did not load", nextScene);
            showroomIsLoaded = true;  // the loading page must not wait for it
            // Stops a retry: the next turn finds both maps equal and waits a frame. Otherwise an
            // unregistered scene would send the loop round again and again without a single wait.
            currentShowroomMap = nextShowroomMap;
            continue;
        }
        // Done before the old showroom is unloaded, so the scene that goes away is not the active
        // one.
        scenes.setActiveScene(*load->scene);
        // The signs and the camera belong to the showroom scene: take the new scene's (the signs
        // start switched off); the camera turns the menu's car labels with its orbit.
        for (const auto& root : load->scene->roots()) {
            if (root->name() == ShowroomScenes::kReverseSignsName) reverseSigns = root->ref();
            if (auto* cam = root->getComponent<SphericalCam>()) cam->_vehicleShworoomTextController = _vehicleShworoomTextController;
        }
        // The direction is read only now, after the load, so a switch made during the wait is
        // taken into account.
        setActive(reverseSigns, menuSettings->mapDirection == RaceDirection::REVERSED);
        // On the first turn currentScene is still empty and there is nothing to unload.
        if (!currentScene.empty() && scenes.isLoaded(currentScene)) {
            unload = scenes.unloadAsync(currentScene);
            engine::SceneOperation* unloading = unload.get();
            co_await engine::waitUntil([unloading] { return unloading->isDone(); });
        }
        currentScene = nextScene;
        setActive(menuBackdrop, false);
        // Releases UnloadLoadingSceneTask; by now the new showroom stands and the backdrop is off.
        showroomIsLoaded = true;
        currentShowroomMap = nextShowroomMap;
    }
}

engine::Task MenuPipeline::UnloadLoadingSceneTask() {
    // The flag is also set when a load fails or when no track has a showroom, so the loading page
    // does not stay up in those cases.
    co_await engine::waitUntil([this] { return showroomIsLoaded; });
    LoadingScreen::Unload(engine());
}

// This and the next four methods hold the null checks for the spawner and the label controller, so
// the views can call them in a menu built without either.
void MenuPipeline::ChangeVehicleOfMainPlayer(const VehicleInformation& row, AvailabeMaterials material) {
    if (_vehicleMenuConfigurationSpawner) _vehicleMenuConfigurationSpawner->ChangeVehicleOfMainPlayer(row, material);
}

void MenuPipeline::ChangeMaterialOfMainPlayer(AvailabeMaterials material) {
    if (_vehicleMenuConfigurationSpawner) _vehicleMenuConfigurationSpawner->ChangeMaterialOfMainPlayer(material);
}

void MenuPipeline::HideMultiplayerEnemy() {
    if (_vehicleMenuConfigurationSpawner) _vehicleMenuConfigurationSpawner->HideMultiplayerEnemy();
}

void MenuPipeline::HideVehicleText() {
    if (_vehicleShworoomTextController) _vehicleShworoomTextController->HideVehicleText();
}

void MenuPipeline::AdjustMainPlayerTextHeight(const VehicleInformation& row) {
    if (_vehicleShworoomTextController) _vehicleShworoomTextController->AdjustMainPlayerTextHeight(row.showroomTextPosition);
}

void MenuPipeline::DisableGenericSelectionView() { setActive(genericSelectionView, false); }

// Falls back to the shared instance, so a caller can ask before onStart has set the pointer.
MenuSettings& MenuPipeline::GetMenuSettings() { return menuSettings ? *menuSettings : MenuSettings::Instance(); }

// Leaves genericSelectionView and buyButton as they are. A view that may have put up the buy
// button must call hideBuyButton itself on the way out.
void MenuPipeline::SetAllPanelsInactive() {
    // Both panels are refilled with empty texts and actions before they are hidden, so an earlier
    // view's message and answers are not kept in them.
    if (infoPanel) infoPanel->FillInfoPanel("", "", [] {}, true);
    if (questionPanel) questionPanel->Fill("", "", "", [] {}, [] {});
    setActive(infoPanel, false);
    setActive(bigInfoPanel, false);
    setActive(questionPanel, false);
    setActive(bigInfoPanelStandalone, false);
    setActive(mapSelectionSpecificElements, false);
    if (summaryBoard) summaryBoard->Hide();
    // The main view's tutorial button and the ready view's start button belong to those views
    // alone: whatever way a view is reached, they never stand over another view's buttons.
    setActive(redoTutorialButton, false);
    setActive(startGameButton, false);
}

// ---- the views ----

void MenuPipeline::EnterMainMenu() {
    SetAllPanelsInactive();
    HideMultiplayerEnemy();
    HideVehicleText();
    // Has to follow SetAllPanelsInactive, which switches this button off.
    setActive(redoTutorialButton, true);
    // Opening the settings menu switches this view off, so it is switched on again here.
    setActive(genericSelectionView, true);
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    // The start position is the mode's enum number, so the enum has to keep the order of the names
    // given here. ConfirmModeSelection goes by the ids instead.
    list.FillContent(MenuPipelineViews::SINGELE_MULTIPLAYER_SELECTION, {"Main Menu"}, "OK",
                     {"Singleplayer", "Multiplayer"}, {"singleplayer", "multiplayer"},
                     MenuPiplineUtils::generateLockedElementsArray(2, false),
                     static_cast<int>(menuSettings->singleMultiPlayerMode), true);
    list.SetCallbacks(nullptr, nullptr, [this](int, const std::string& id) { ConfirmModeSelection(id); },
                      [this] { OnSettingsButtonMainMenu(); });
    list.HideAndShowElements(false, true, false, false, false, true);
}

void MenuPipeline::EnterGameModeSelection() {
    SetAllPanelsInactive();
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    // The order of the entries carries meaning: ConfirmGameMode reads position 0 as versus and any
    // other position as tournament.
    list.FillContent(MenuPipelineViews::GAME_MODE_SELECTION, {"Mode"}, "OK", {"Versus", "Tournament"},
                     {"versus", "tournament"}, MenuPiplineUtils::generateLockedElementsArray(2, false),
                     menuSettings->gameMode == GameMode::VERSUS ? 0 : 1, true);
    list.SetCallbacks(nullptr, [this] { BackGameMode(); }, [this](int index, const std::string&) { ConfirmGameMode(index); },
                      nullptr);
    list.HideAndShowElements(false, false, true, true, false, true);
}

void MenuPipeline::EnterMapSelection() {
    SetAllPanelsInactive();
    setActive(mapSelectionSpecificElements, true);
    const auto maps = offeredMaps();
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    // Names, ids, lock values and start position all come from the same maps vector, so a position
    // means the same track in each of them.
    list.FillContent(MenuPipelineViews::MAP_SELECTION, {"Map"}, "OK", MenuPiplineUtils::getMapDisplayNames(maps),
                     MenuPiplineUtils::getMapInternalNames(maps),
                     MenuPiplineUtils::generateLockedElementsArray(static_cast<int>(maps.size()), false),
                     startIndexOf(MenuPiplineUtils::FindIndexOfMapByEnumRepresentation, menuSettings->selectedMap, maps),
                     false);
    list.SetCallbacks([this](int, const std::string& id) { ChangeMap(id); }, [this] { BackMapSelection(); },
                      [this](int, const std::string&) { ConfirmMapSelection(); }, nullptr);
    list.HideAndShowElements(false, false, true, true, true, true);
    SetMapDescription();
}

void MenuPipeline::EnterLapSelection() {
    SetAllPanelsInactive();
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    // Position p stands for p + 1 laps: a setting of 3 laps opens on position 2, and picking
    // position 2 stores 3 again.
    list.FillContent(MenuPipelineViews::LAP_SELECTION, {"Laps"}, "", {"1", "2", "3", "4"}, {"1", "2", "3", "4"},
                     MenuPiplineUtils::generateLockedElementsArray(4, false), menuSettings->numberOfLaps - 1, false);
    list.SetCallbacks([this](int index, const std::string&) { ChangeLap(index); }, [this] { EnterMapSelection(); },
                      [this](int index, const std::string&) { ConfirmLapSelection(index); }, nullptr);
    list.HideAndShowElements(false, false, true, true, true, true);
    SetLapDescription();
}

void MenuPipeline::EnterKiDificulty() {
    SetAllPanelsInactive();
    const auto levels = KIDatabase::GetAllKiInformations();
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    // Unlike the track and car views, this one does not search for its start position but uses the
    // level's enum number. The rows therefore have to stand in enum order.
    list.FillContent(MenuPipelineViews::KI_DIFFICULTY_MODE, {"Enemies"}, "OK", MenuPiplineUtils::getKiDisplayNames(levels),
                     MenuPiplineUtils::getKiInternalNames(levels),
                     MenuPiplineUtils::generateLockedElementsArray(static_cast<int>(levels.size()), false),
                     static_cast<int>(menuSettings->kiType), false);
    list.SetCallbacks([this](int, const std::string& id) { ChangeDifficulty(id); }, [this] { BackKiDificulty(); },
                      [this](int, const std::string&) { ConfirmKiDificulty(); }, nullptr);
    list.HideAndShowElements(false, false, true, true, true, true);
    SetDifficultyDescription();
}

void MenuPipeline::EnterCarSelection() {
    SetAllPanelsInactive();
    const auto cars = offeredVehicles();
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    // The rows go in with a lock value of false; whether the player owns the car is asked in
    // ConfirmCarSelection.
    list.FillContent(MenuPipelineViews::CAR_SELECTION, {"Car"}, "OK", MenuPiplineUtils::getVehicleNames(cars),
                     MenuPiplineUtils::getVehicleInternalNames(cars),
                     MenuPiplineUtils::generateLockedElementsArray(static_cast<int>(cars.size()), false),
                     startIndexOf(MenuPiplineUtils::FindIndexOfVehicleByEnumRepresentation,
                                  menuSettings->vehicleMainPlayer, cars),
                     false);
    list.SetCallbacks([this](int, const std::string& id) { ChangeCar(id); }, [this] { BackCarSelection(); },
                      [this](int, const std::string&) { ConfirmCarSelection(); }, nullptr);
    list.HideAndShowElements(true, false, true, true, true, true);
    SetVehicleDescription(VehicleDatabase::GetVehicleInformation(menuSettings->vehicleMainPlayer));
}

void MenuPipeline::EnterColorSelection() {
    SetAllPanelsInactive();
    const auto paints = offeredPaints();
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    list.FillContent(MenuPipelineViews::COLOR_SELECTION, {"Color"}, "OK", MenuPiplineUtils::getMaterialNames(paints),
                     MenuPiplineUtils::getMaterialInternalNames(paints),
                     MenuPiplineUtils::generateLockedElementsArray(static_cast<int>(paints.size()), false),
                     startIndexOf(MenuPiplineUtils::FindIndexOfMaterialByEnumRepresentation,
                                  menuSettings->materialOfMainPlayer, paints),
                     false);
    list.SetCallbacks([this](int, const std::string& id) { ChangeColor(id); }, [this] { BackColorSelection(); },
                      [this](int, const std::string&) { ConfirmColorSelection(); }, nullptr);
    list.HideAndShowElements(false, false, true, true, true, true);
    SetVehicleDescription(VehicleDatabase::GetVehicleInformation(menuSettings->vehicleMainPlayer));
}

void MenuPipeline::EnterMenuConfirmSingleplayer() {
    SetAllPanelsInactive();
    if (startGameButton) {
        // Replaced on every entry, because the player can go back and return; added listeners
        // would pile up on the button.
        startGameButton->onClick.replaceListeners([this] { ConfirmMenuSingleplayer(); });
        setActive(startGameButton, true);
    }
    menuSettings->nameOfMainPlayer = User::Instance().settings.username;
    if (!menuSelectionScrollbar) return;
    auto& list = *menuSelectionScrollbar.get();
    // The list has one blank entry and no confirm callback here: going on is left to
    // startGameButton, and the list serves the way back.
    list.FillContent(MenuPipelineViews::MENU_FINISHED_SINGLEPLAYER, {"Ready"}, "Start", {""}, {""},
                     MenuPiplineUtils::generateLockedElementsArray(1, false), 0, false);
    list.SetCallbacks(nullptr, [this] { BackConfirmMenuSingleplayer(); }, nullptr, nullptr);
    list.HideAndShowElements(false, false, true, true, false, false);
    SetSummaryDescription();
}

std::vector<PlayerSettingsSingle> MenuPipeline::generateSingleplayerEnemiesTemp(int startId, int endId) {
    std::vector<PlayerSettingsSingle> enemies;
    // Both ends are included: 1 to 3 gives three opponents, and a start above the end gives an
    // empty list.
    for (int id = startId; id <= endId; ++id) {
        PlayerSettingsSingle enemy;
        enemy._id = id;
        enemy._selectedVehicle = AvailableVehicles::KI_Car;
        enemies.push_back(enemy);
    }
    return enemies;
}

void MenuPipeline::ConfirmMenuSingleplayer() {
    // One hand-over per menu: a second tap before the race scene arrives must not start it twice.
    if (leaveCount_ > 0) return;
    // Counted before the hand-over, so a tap that arrives during it is already turned away.
    // OnDebugQuickStart uses the same counter.
    ++leaveCount_;
    User& user = User::Instance();
    UserInformation& info = user.userInformation;
    const MenuSettings& m = *menuSettings;
    // These seven fields are the ones onStart restores; another remembered choice has to be added
    // in both places.
    info.lastMaterial = m.materialOfMainPlayer;
    info.lastVehicle = m.vehicleMainPlayer;
    info.lastMap = m.selectedMap;
    info.lastKIDifficulty = m.kiType;
    info.lastDirection = m.mapDirection;
    info.lastNumberOfLaps = m.numberOfLaps;
    info.lastGameMode = m.gameMode;
    // Written before the hand-over, so the choices are stored by the time the flow controller
    // starts to leave the menu.
    SavingSystem::Save(info);
    if (_gameFlowController) _gameFlowController->OnLeavingMenu(*this);
}

// ---- transitions ----

void MenuPipeline::ConfirmModeSelection(const std::string& id) {
    setActive(redoTutorialButton, false);
    if (id == "singleplayer") {
        // Stored before the next view opens; EnterFirstView also reads it to decide where the
        // player lands after a race.
        menuSettings->singleMultiPlayerMode = SingleMultiPlayerMode::Singleplayer;
        EnterGameModeSelection();
    } else if (id == "multiplayer") {
        menuSettings->singleMultiPlayerMode = SingleMultiPlayerMode::Multiplayer;
        EnterPlayerSelection();
    } else {
        engine::Log::error("Invalid Mode");
    }
}

void MenuPipeline::ConfirmGameMode(int index) {
    menuSettings->gameMode = index == 0 ? GameMode::VERSUS : GameMode::TOURNAMENT;
    if (menuSettings->gameMode == GameMode::TOURNAMENT) {
        auto maps = MapDatabase::GetAvailableMaps();
        // A tournament draws its tracks here, which is why its path skips the track and lap views
        // and goes straight to the difficulty.
        const auto pairs = MenuPiplineUtils::SelectTournamentMaps(MenuPiplineUtils::ShuffleList(maps));
        // Bounded by both sizes: if fewer pairs than slots were drawn, the remaining slots keep
        // what they held.
        for (size_t i = 0; i < menuSettings->tournamentMaps.size() && i < pairs.size(); ++i)
            menuSettings->tournamentMaps[i] = pairs[i];
        EnterKiDificulty();
    } else {
        EnterMapSelection();
    }
}

void MenuPipeline::BackGameMode() {
    if (!IsConnected()) {
        EnterMainMenu();
        return;
    }
    if (!IsServerPhone()) {
        engine::Log::error("Client is not supposed to be in GameMode Slection View");
        return;
    }
    if (!questionPanel) return;
    // For the server, going back means giving up the link, so it is asked first. "No" only takes
    // the panels down and leaves the list as it was.
    questionPanel->Fill(
        "You're about to loose the Bluetooth Connection.\nDo you want to leave?", "Yes", "No",
        [this] {
            leaveBluetoothConnection();
            SetAllPanelsInactive();
            EnterWaitForConnection();
        },
        [this] { SetAllPanelsInactive(); });
    questionPanel->Show();
}

void MenuPipeline::ChangeMap(const std::string& id) {
    const AvailableMaps map = MapDatabase::FindAvailableMapByInternalName(id);
    // This only states the wish; ShowroomTask notices the difference on a later turn and changes
    // the scene.
    nextShowroomMap = map;
    menuSettings->selectedMap = map;
    setActive(mapSelectionSpecificElements, true);
    SetMapDescription();
}

void MenuPipeline::ConfirmMapSelection() {
    const std::string id = menuSelectionScrollbar->GetIdOfCurrentContentElement();
    // An empty id means the list has no current entry, and then the choice already in menuSettings
    // stands.
    if (!id.empty()) menuSettings->selectedMap = MapDatabase::FindAvailableMapByInternalName(id);
    setActive(mapSelectionSpecificElements, false);
    EnterLapSelection();
}

void MenuPipeline::BackMapSelection() {
    nextShowroomMap = menuSettings->selectedMap;
    EnterGameModeSelection();
}

// DirectionSelection::Init also calls one of these two handlers during onStart, so menuSettings
// must be set by then. reverseSigns may still be unset at that point; ShowroomTask sets the signs
// again once their scene has loaded.
void MenuPipeline::OnMapNormalDirButton() {
    menuSettings->mapDirection = RaceDirection::NORMAL;
    setActive(reverseSigns, false);
}

void MenuPipeline::OnMapReversedDirButton() {
    menuSettings->mapDirection = RaceDirection::REVERSED;
    setActive(reverseSigns, true);
}

void MenuPipeline::ChangeLap(int index) {
    menuSettings->numberOfLaps = index + 1;
    SetLapDescription();
}

void MenuPipeline::ConfirmLapSelection(int index) {
    menuSettings->numberOfLaps = index + 1;
    SetLapDescription();
    // The difficulty concerns computer opponents, so only a game without a link goes through that
    // view.
    if (!IsLinkActive()) {
        EnterKiDificulty();
    } else if (IsServerPhone()) {
        // Both players choose their own car: the server's versus path runs through the car views.
        EnterCarSelection();
    } else {
        engine::Log::error("Client is not supposed to select a map");
    }
}

void MenuPipeline::ChangeDifficulty(const std::string& id) {
    menuSettings->kiType = KIDatabase::GetKiTypeByInternalName(id);
    SetDifficultyDescription();
}

void MenuPipeline::ConfirmKiDificulty() {
    const std::string id = menuSelectionScrollbar->GetIdOfCurrentContentElement();
    if (!id.empty()) menuSettings->kiType = KIDatabase::GetKiTypeByInternalName(id);
    SetDifficultyDescription();
    const auto& owned = User::Instance().settings.ownedDifficulties;
    // Only an owned level leads on. For any other the view stays open with the level selected.
    if (std::find(owned.begin(), owned.end(), menuSettings->kiType) != owned.end()) {
        // EnterCarSelection does not switch this button off, so it would stay over the car list.
        hideBuyButton();
        EnterCarSelection();
    }
}

void MenuPipeline::BackKiDificulty() {
    hideBuyButton();
    // A tournament came here straight from the mode view, so its way back leaves out the lap view.
    if (menuSettings->gameMode == GameMode::VERSUS)
        EnterLapSelection();
    else
        EnterGameModeSelection();
}

void MenuPipeline::ChangeCar(const std::string& id) {
    const VehicleInformation& row = VehicleDatabase::FindVehicleInformationByInternalName(id);
    menuSettings->vehicleMainPlayer = row.vehicleEnumRespresentation;
    // The paint chosen so far is carried over to the new car.
    ChangeVehicleOfMainPlayer(row, menuSettings->materialOfMainPlayer);
    AdjustMainPlayerTextHeight(row);
    SetVehicleDescription(row);
}

void MenuPipeline::ConfirmCarSelection() {
    const std::string id = menuSelectionScrollbar->GetIdOfCurrentContentElement();
    if (!id.empty())
        menuSettings->vehicleMainPlayer = VehicleDatabase::FindVehicleInformationByInternalName(id).vehicleEnumRespresentation;
    const auto& owned = User::Instance().settings.ownedVehicles;
    // Same rule as for the difficulty: a car the player does not own can be looked at, but OK does
    // not leave the view with it.
    if (std::find(owned.begin(), owned.end(), menuSettings->vehicleMainPlayer) != owned.end()) {
        EnterColorSelection();
        hideBuyButton();
    }
}

void MenuPipeline::BackCarSelection() {
    hideBuyButton();
    const VehicleInformation& row = VehicleDatabase::GetVehicleInformation(menuSettings->vehicleMainPlayer);
    // Without a link the way back is the difficulty view, and for the server the mode view. A
    // client chooses neither, so going back means leaving the link, and it is asked first.
    if (!IsLinkActive()) {
        ChangeVehicleOfMainPlayer(row, menuSettings->materialOfMainPlayer);
        EnterKiDificulty();
    } else if (IsServerPhone()) {
        ChangeVehicleOfMainPlayer(row, menuSettings->materialOfMainPlayer);
        EnterGameModeSelection();
    } else if (questionPanel) {
        questionPanel->Fill(
            "You are about loose the Bluetooth Connection.\nDo you want to leave?", "Yes", "No",
            [this] {
                // The link is left before the connect view opens, so that view starts without the
                // old connection.
                leaveBluetoothConnection();
                SetAllPanelsInactive();
                EnterBluetoothConnect();
                ChangeVehicleOfMainPlayer(VehicleDatabase::GetVehicleInformation(menuSettings->vehicleMainPlayer),
                                          menuSettings->materialOfMainPlayer);
            },
            [this] { SetAllPanelsInactive(); });
        questionPanel->Show();
    }
}

void MenuPipeline::ChangeColor(const std::string& id) {
    SetAllPanelsInactive();
    const MaterialInformation& paint = VehicleMaterialDatabase::GetMaterialInformationByInternalName(id);
    ChangeMaterialOfMainPlayer(paint.materialEnumRepresentation);
    menuSettings->materialOfMainPlayer = paint.materialEnumRepresentation;
}

void MenuPipeline::ConfirmColorSelection() {
    const std::string id = menuSelectionScrollbar->GetIdOfCurrentContentElement();
    if (!id.empty())
        menuSettings->materialOfMainPlayer =
            VehicleMaterialDatabase::GetMaterialInformationByInternalName(id).materialEnumRepresentation;
    // Paints have no ownership check here, unlike cars and levels. Each of the three roles ends in
    // a ready view of its own.
    if (!IsLinkActive())
        EnterMenuConfirmSingleplayer();
    else if (IsServerPhone())
        EnterMenuFinishedServer();
    else
        EnterMenuFinishedClient();
}

void MenuPipeline::BackColorSelection() {
    ChangeMaterialOfMainPlayer(menuSettings->materialOfMainPlayer);
    EnterCarSelection();
}

void MenuPipeline::BackConfirmMenuSingleplayer() {
    setActive(startGameButton, false);
    EnterColorSelection();
}

void MenuPipeline::OnSettingsButtonMainMenu() {
    // The two arms yield a temporary string, and binding it to this reference keeps it alive to
    // the end of the method.
    const std::string& scene = _gameFlowController ? _gameFlowController->settingsMenuSceneName : std::string("Settings-Menu");
    if (!engine::SceneRegistry::has(scene)) {
        engine::Log::warning("MenuPipeline: the settings menu (scene \"{}\") is not in this build", scene);
        return;
    }
    // Only after the check above: hiding the list for a scene that cannot be loaded would leave
    // the player without a menu.
    setActive(genericSelectionView, false);
    // A second tap while the settings scene is loaded must not add another copy of it.
    if (!engine().scenes().isLoaded(scene)) engine().scenes().loadAsync(scene, engine::LoadSceneMode::Additive);
}

void MenuPipeline::OnRedoTutorial() {
    if (!questionPanel) return;
    questionPanel->Fill(
        "Do you want to redo the tutorial?", "Yes", "No",
        [this] {
            if (_gameFlowController) _gameFlowController->LoadTutorial();
        },
        [this] { setActive(questionPanel, false); });
    questionPanel->Show();
}

void MenuPipeline::OnDebugQuickStart() {
    // Shares the counter with the start button, so whichever of the two is tapped first is the
    // only one to leave the menu.
    if (leaveCount_ > 0) return;
    MenuSettings& m = *menuSettings;
    // These values go into MenuSettings alone and are not saved, so the player's remembered
    // choices stay as they were.
    m.singleMultiPlayerMode = SingleMultiPlayerMode::Singleplayer;
    m.gameMode = GameMode::TOURNAMENT;
    m.vehicleMainPlayer = m.vehicleMultiplayerEnemy = AvailableVehicles::CompactRallyCar;
    m.materialOfMainPlayer = m.materialOfMultiplayerEnemy = AvailabeMaterials::RED;
    m.selectedMap = AvailableMaps::Hills;
    ++leaveCount_;
    if (_gameFlowController) _gameFlowController->OnLeavingMenu(*this);
}

void MenuPipeline::showBuyButton(CallbackFunctionVoid handler) {
    if (!buyButton) return;
    // One button serves both levels and cars, so the old handler is replaced; if it were kept, a
    // tap would also run the purchase of an earlier entry. The handler is moved into the listener
    // and lives as long as that does.
    buyButton->onClick.replaceListeners([cb = std::move(handler)] { invokeIfSet(cb); });
    setActive(buyButton, true);
}

void MenuPipeline::hideBuyButton() { setActive(buyButton, false); }
