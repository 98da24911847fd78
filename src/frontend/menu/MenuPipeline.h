// The main menu's state machine, on "MainMenuCanvas" of "Menu-Alpha": one view at a time in the
// menu list, the player's choices in the process-wide menu record, prices and purchases on the
// description board, and the hand-over to the game flow at Start. The first view depends on
// where the game comes back from (first start, a race, a tournament, the tutorial).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/AvailableMaps.h"
#include "core/MenuPipelineHooks.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "frontend/menu/MenuCallbacks.h"
#include "frontend/menu/MenuPipelineViews.h"
#include "multiplayer/BluetoothDevice.h"
#include "vehicles/AvailabeMaterials.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class AudioController;
class BluetoothConnection;
class DirectionSelection;
class GameFlowController;
class InfoPanel;
class MenuSelectionScrollbar;
class PlayerSettingsSingle;
class QuestionPanel;
class SpecsBoard;
class VehicleDescriptionBoard;
class VehicleInformation;
class VehicleMenuConfigurationSpawner;
class VehicleShworoomTextController;

class MenuPipeline : public engine::Component, public MenuPipelineHooks {
public:
    static constexpr const char* kObjectName = "MainMenuCanvas";

    // Scene elements, set by the scene recipe.
    engine::ObjectRef genericSelectionView, mapSelectionSpecificElements, reverseSigns;
    // Covers the screen until the first showroom stands behind the menu.
    engine::ObjectRef menuBackdrop;
    engine::ComponentRef<MenuSelectionScrollbar> menuSelectionScrollbar;
    engine::ComponentRef<VehicleDescriptionBoard> vehicleDescriptionBoard, summaryBoard;
    engine::ComponentRef<SpecsBoard> specsBoard;
    engine::ComponentRef<InfoPanel> infoPanel, bigInfoPanel, bigInfoPanelStandalone;
    engine::ComponentRef<QuestionPanel> questionPanel;
    engine::ComponentRef<VehicleMenuConfigurationSpawner> _vehicleMenuConfigurationSpawner;
    engine::ComponentRef<VehicleShworoomTextController> _vehicleShworoomTextController;
    engine::ComponentRef<DirectionSelection> directionSelection;
    engine::ComponentRef<engine::Text> moneyButton;
    engine::ComponentRef<engine::Button> redoTutorialButton, startGameButton, buyButton, DebugQuickMenuTransfer;
    // The developer's quick start is offered only when the game runs with --dev.
    static void SetDeveloperMode(bool on);

    // Showroom state.
    AvailableMaps currentShowroomMap = AvailableMaps::NOT_SELECTED;
    AvailableMaps nextShowroomMap = AvailableMaps::NOT_SELECTED;
    bool showroomIsLoaded = false;

    // Price factors (coins).
    float priceMap = 0.0f, priceLaps = 0.0f, priceDifficulty = 0.0f;

    // Two phones: pairing and the ready handshake.
    static constexpr int kConnectTimeout_s = 15;
    static constexpr double kDiscovery_s = 15.0;
    static constexpr double kWaitForConnection_s = 1.0;
    static constexpr double kExchangeInterval_s = 0.5;
    static constexpr double kPermissionPoll_s = 0.1;
    int BluetoothConnectIndex = 0;
    std::vector<ObjectModel::BluetoothDevice> btDevices;
    std::vector<ObjectModel::BluetoothDevice> currentlyDiscoveredBluetoothDevices;
    bool inMenuFinishedClient = false;
    bool _serverIsReady = false;

    void onStart() override;
    void onDestroy() override;

    // MenuPipelineHooks
    void DisableGenericSelectionView() override;
    MenuSettings& GetMenuSettings() override;

    void Init();
    void EnterMainMenu();
    void EnterGameModeSelection();
    void EnterMapSelection();
    void EnterLapSelection();
    void EnterKiDificulty();
    void EnterCarSelection();
    void EnterColorSelection();
    void EnterMenuConfirmSingleplayer();
    void SetNewShowroomScene(AvailableMaps nextMap) { nextShowroomMap = nextMap; }
    std::vector<PlayerSettingsSingle> generateSingleplayerEnemiesTemp(int startId, int endId);
    void ConfirmMenuSingleplayer();

    // Transitions (the list's callbacks).
    void ConfirmModeSelection(const std::string& id);
    void ConfirmGameMode(int index);
    void BackGameMode();
    void ChangeMap(const std::string& id);
    void ConfirmMapSelection();
    void BackMapSelection();
    void OnMapNormalDirButton();
    void OnMapReversedDirButton();
    void ChangeLap(int index);
    void ConfirmLapSelection(int index);
    void ChangeDifficulty(const std::string& id);
    void ConfirmKiDificulty();
    void BackKiDificulty();
    void ChangeCar(const std::string& id);
    void ConfirmCarSelection();
    void BackCarSelection();
    void ChangeColor(const std::string& id);
    void ConfirmColorSelection();
    void BackColorSelection();
    void BackConfirmMenuSingleplayer();
    void OnSettingsButtonMainMenu();
    void OnRedoTutorial();
    void OnDebugQuickStart();

    // Prices, boards and purchases.
    void setMoneyText(float money);
    void SetMapDescription();
    void SetLapDescription();
    void SetDifficultyDescription();
    void SetVehicleDescription(const VehicleInformation& selectedVehicle);
    void SetSummaryDescription();
    void OnBuyCar();
    void OnBuyKI();

    // The pairing views and the ready handshake.
    void EnterPlayerSelection();
    void EnterWaitForConnection();
    void EnterBluetoothConnect();
    void EnterDiscovery();
    void EnterAllowBluetoothDiscovery();
    void EnterMenuFinishedServer();
    void EnterMenuFinishedClient();
    void ConfirmPlayerSelection(int index);
    bool CheckPermissionsForSDKGreater30();
    void CallbackPermissionDeniedAndDontAskAgain(const std::string& permission);
    void PrepareBluetoothConnection(bool isServer);
    void OnConnectionSuccessful(bool server);
    void RegisterMessageListenersBluetooth();
    void OnExchangeMenuSettings();
    void OnMakeVisible();
    void BackWaitForConnection();
    void OnSearch();
    void ConfirmBluetoothConnect();
    void BackBluetoothConnect();
    void ConnectToDevice(const std::string& mac, const std::string& name, bool comingFromDiscovery);
    void OnCancelConnectionConnect(bool comingFromDiscovery);
    void StartDiscovery();
    void discoveryCallBack(const std::vector<ObjectModel::BluetoothDevice>& devices);
    void CancelDiscovery();
    void ConfirmDiscovery();
    void BackBluetoothDiscovery();
    void BackAllowBluetoothDiscovery();
    void ExitBluetoothConnection();
    void leaveBluetoothConnection();
    void ShowTimeSyncOrContinueMessage();
    void ConfirmMenuFinishedServer();
    void OnReadyToLoadMap();
    void ShowReadyToLoadMapInfoClient();
    void OnReadyToLoadMapButtonPressedClient();
    void OnConnectionLost();

    // The link object kept across scenes (made by the first menu of the process), or null.
    BluetoothConnection* LinkConnection() const;
    // The pairing views switched the link object on and nothing switched it off since.
    bool IsLinkActive() const;
    bool IsExchangingMenuSettings() const;

    // How many times the menu handed over to the game flow (at most once per menu).
    int LeaveCount() const { return leaveCount_; }

    // The showroom scene a track shows behind the menu: its own, else the first offered track's
    // that has one (empty when no track has one).
    static std::string ShowroomSceneFor(AvailableMaps map);

private:
    engine::Task ShowroomTask();
    engine::Task UnloadLoadingSceneTask();
    void SetAllPanelsInactive();
    void ApplyCurrentSettings();
    // The component of the object "AudioController"; null when the menu runs without one.
    AudioController* FindAudioController() const;
    void InitShowroom();
    void EnterFirstView();
    void MakeLinkObjectOnce();
    void SetLinkObjectActive(bool on);
    engine::Task WaitForConnectionTask();
    engine::Task ExchangeMenuSettingsLoop();
    engine::Task DiscoveryPermissionWait();
    engine::Task TimeSyncWait();
    void StartExchangeLoop();
    void StopOwnTask(engine::TaskHandle& handle);
    void ShowOtherPlayer(const VehicleInformation& row, AvailabeMaterials paint);
    void ShowPairingCars(const std::string& mainText, const std::string& enemyText);
    bool IsConnected() const;
    bool IsServerPhone() const;
    void LeaveMenuOnce();
    void showBuyButton(CallbackFunctionVoid handler);
    void hideBuyButton();

    // The showroom car and its labels (nothing happens in a menu built without them).
    void ChangeVehicleOfMainPlayer(const VehicleInformation& row, AvailabeMaterials material);
    void ChangeMaterialOfMainPlayer(AvailabeMaterials material);
    void HideMultiplayerEnemy();
    void HideVehicleText();
    void AdjustMainPlayerTextHeight(const VehicleInformation& row);

    MenuSettings* menuSettings = nullptr;
    GameFlowController* _gameFlowController = nullptr;
    int leaveCount_ = 0;
    engine::TaskHandle waitForConnectionTask_, discoveryTask_, discoveryPermissionTask_, timeSyncTask_, exchangeTask_,
        connectTask_;
    bool serverSentReady_ = false;
};
