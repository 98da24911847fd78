/*
 * Connects the race's state to the interface elements. onStart looks the elements up by object
 * name and keeps references, so they must exist by then; later uses check the reference and skip a
 * missing element. onFrame first finds the current race and its player, then copies the player's
 * values to the texts and indicators and, in button mode, the held buttons back to the player. A
 * separate task watches the driving direction and shares _mainPlayer with onFrame, which drops it
 * when the race changes.
 */
#include "frontend/raceui/RaceUiController.h"

#include <cmath>
#include <limits>

#include "core/GameFlowController.h"
#include "core/IRaceController.h"
#include "core/IMapController.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/Settings.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "frontend/raceui/BoostBar.h"
#include "frontend/raceui/Countdown.h"
#include "frontend/raceui/InfoText.h"
#include "frontend/raceui/UIButtonHoldTracker.h"
#include "frontend/raceui/WrongDirectionWarning.h"
#include "vehicles/ItemConsequence.h"
#include "vehicles/ItemType.h"

namespace {

// A null object or one without the component gives an empty reference, so a failed lookup can be
// passed straight in.
template <class T>
engine::ComponentRef<T> componentOn(engine::SceneObject* object) {
    return engine::ComponentRef<T>(object ? object->getComponent<T>() : nullptr);
}

bool buttonMode() { return User::Instance().settings.steeringModeSetting == Settings::SteeringModeSetting::ALLBUTTONS; }

bool pressed(const engine::ComponentRef<UIButtonHoldTracker>& button) {
    const UIButtonHoldTracker* b = button.get();
    return b && b->IsPressed;
}

}  // namespace

// For example, 1.25 m/s is 4.5 km/h and shows "4", while 3.75 m/s is 13.5 km/h and shows "14". A
// slow reverse of -0.1 m/s is -0.36 km/h and shows "0" without a minus sign, because the value
// passes through an integer.
std::string RaceUiController::SpeedText(float speed_mps) {
    const double kmh = static_cast<double>(speed_mps) * 3.6;
    if (!std::isfinite(kmh)) return "0";
    // The default rounding mode rounds halves to the even neighbour; -0 shows as 0.
    const long long whole = std::llrint(std::nearbyint(kmh));
    return std::to_string(whole);
}

void RaceUiController::onStart() {
    // Has to be set before HideRaceUi, which does nothing without the group.
    _canvasGroup = componentOn<engine::CanvasGroup>(&object());
    HideRaceUi();

    engine::Engine& e = engine();
    // A null error text marks an optional object: the debug and finish buttons are built only for
    // developers, so their absence is not logged.
    auto find = [&](const char* name, const char* error) -> engine::SceneObject* {
        engine::SceneObject* o = e.find(name);
        if (!o && error) engine::Log::error("{}", error);
        return o;
    };
    _mapController = componentOn<IMapController>(find("MapController", "mapController not found"));
    _raceController = componentOn<IRaceController>(find("RaceController", "RaceController not found"));
    _speedText = componentOn<engine::Text>(find("T_Speed", "speedTextGo not found"));
    _rankText = componentOn<engine::Text>(find("T_Rank", "rankGo not found"));
    _currentLap = componentOn<engine::Text>(find("T_CurrentLap", "currentLapGo not found"));
    _totalLap = componentOn<engine::Text>(find("T_TotalLaps", "totalLapGo not found"));
    _infoText = componentOn<InfoText>(find("InfoText", "infoTextGo not found"));
    _pauseBtn = componentOn<engine::Button>(find("PauseButton", "PauseButton not found"));
    _debugBtn = componentOn<engine::Button>(find("DebugButton", nullptr));
    _finishRaceBtn = componentOn<engine::Button>(find("FinishRaceButton", nullptr));
    // The reference is kept because the object is switched off right away; UpdatePlayer switches
    // it on once a rocket is ready.
    if (engine::SceneObject* missile = find("MissileIndicator", "MissileIndicator not found")) {
        _missileGO = missile->ref();
        missile->setActive(false);
    }
    if (engine::SceneObject* boost = find("BoostBar", "BoostBarGO not found")) {
        _boostBarGO = boost->ref();
        _boostBar = componentOn<BoostBar>(boost);
    }
    _wrongDirectionWarning =
        componentOn<WrongDirectionWarning>(find("WrongDirectionWarning", "_wrongDirectionWarningGO not found"));
    _countdown = componentOn<Countdown>(find("Countdown", "CountownGO not found"));

    if (engine::Button* b = _pauseBtn.get()) b->onClick.addListener([this] { OnPauseGameButtonPressed(); });
    if (engine::Button* b = _debugBtn.get()) b->onClick.addListener([this] { LoadAndUnloadDebugView(); });
    if (engine::Button* b = _finishRaceBtn.get()) b->onClick.addListener([this] { FinishRaceDebug(); });
    if (_wrongDirectionWarning.get()) startTask(WatchDrivingDirection());
    SetOnScreenControls();
}

// Asked afresh on each call, since the race can be replaced by a restart. Null while any link of
// the chain is missing.
Race* RaceUiController::CurrentRace() const {
    IMapController* map = _mapController.get();
    IRaceController* controller = map ? map->GetRaceController() : nullptr;
    return controller ? controller->GetCurrentRace() : nullptr;
}

void RaceUiController::onFrame() {
    Race* race = CurrentRace();
    // A race that has gone to null differs from playerRace_ as well, so the old participant is
    // dropped before anything below can use it.
    if (race != playerRace_) _mainPlayer = nullptr;  // a restart makes a new race with new participants
    if (!_mainPlayer) {
        if (!race) return;
        playerRace_ = race;
        // FindPlayer may still return null; the lookup then repeats on the next frame and the
        // interface stays as it is. ShowRaceUi runs only when a player is found, so a later
        // HideRaceUi is not undone by the following frames.
        _mainPlayer = race->FindPlayer();
        if (engine::Text* t = _totalLap.get()) t->setText(std::to_string(race->laps));
        if (_mainPlayer) ShowRaceUi();
        return;
    }
    UpdatePlayer(*_mainPlayer);

    if (const engine::Input* input = engine().findSystem<engine::Input>())
        if (input->getKeyUp(engine::Key::C)) ShowCountdown(RaceController::kCountdownDuration_ms);
}

void RaceUiController::UpdatePlayer(RaceParticipant& player) {
    if (engine::Text* t = _speedText.get())
        t->setText(SpeedText(player.Speed()));
    else
        engine::Log::error("Wasn't able to update speed");
    if (engine::Text* t = _rankText.get())
        t->setText(std::to_string(player.currentRank) + ". Place");
    else
        engine::Log::error("Wasn't able to update rank");
    if (engine::Text* t = _currentLap.get())
        t->setText(std::to_string(player.lap_displayed));
    else
        engine::Log::error("Wasn't able to update currentLap");

    if (engine::SceneObject* bar = _boostBarGO.get()) {
        // The bar shows both while a boost is held ready and while one is acting on the player, so
        // it stays up when the item is used and its effect begins.
        const bool boosting = player.currentItemConsequenceOnMe == ItemConsequence::BOOST_SPEED ||
                              player.currentItemReadyForUse == ItemType::BOOST_SPEED;
        bar->setActive(boosting);
        if (boosting)
            if (BoostBar* b = _boostBar.get()) b->RefreshBoostBarFillState(player.currentBoostFillState);
    }
    if (engine::SceneObject* missile = _missileGO.get())
        missile->setActive(player.currentItemReadyForUse == ItemType::SHOOT_FOLLOW_ROCKET);

    // In other steering modes the four input flags are left untouched, so this does not overwrite
    // what another input source put there. Either brake button brakes and either item button uses
    // the item, so releasing one has no effect while its twin is held.
    if (buttonMode()) {
        player.buttonInputLeft = pressed(_leftBtn);
        player.buttonInputRight = pressed(_rightBtn);
        player.buttonInputBrake = pressed(_brake1Btn) || pressed(_brake2Btn);
        player.buttonInputItem = pressed(_item1Btn) || pressed(_item2Btn);
    }
}

engine::Task RaceUiController::WatchDrivingDirection() {
    // The task starts in onStart, when the player is usually not known yet.
    co_await engine::waitUntil([this] { return _mainPlayer != nullptr; });
    float timer = 0.0f;
    for (;;) {
        co_await engine::nextFrame();
        WrongDirectionWarning* warning = _wrongDirectionWarning.get();
        if (!warning) co_return;
        // onFrame clears the player when the race changes, so it has to be checked again after
        // each wait.
        if (!_mainPlayer) continue;
        if (_mainPlayer->IsDrivingInRightDirection()) {
            timer = 0.0f;
            warning->OnRightDirection();
        } else {
            timer += engine().time().frameDeltaTime;
            // Needs more than one second of wrong-way driving in a row; a single frame in the
            // right direction starts the count again. With frames of 0.25 s the fourth reaches
            // exactly 1.0 and stays quiet, and the fifth, at 1.25, starts the warning. Later calls
            // find it blinking and return.
            if (timer > 1.0f) warning->OnWrongDirection();
        }
    }
}

engine::Task RaceUiController::Init() {
    HideRaceUi();
    co_await engine::waitUntil([this] { return CurrentRace() != nullptr; });
    Race* race = CurrentRace();
    // Set together with _mainPlayer, or the next onFrame would take the race for a new one and
    // drop the player.
    playerRace_ = race;
    _mainPlayer = race->FindPlayer();
    if (engine::Text* t = _totalLap.get()) t->setText(std::to_string(race->laps));
    if (_mainPlayer) ShowRaceUi();
}

void RaceUiController::ShowCountdown(int64_t duration_ms) {
    if (Countdown* c = _countdown.get()) c->ShowCountdown(duration_ms);
}

void RaceUiController::ShowInfoText(const std::string& info) {
    if (InfoText* t = _infoText.get()) t->ShowInfoText(info);
}

void RaceUiController::HideRaceUi() {
    // Only the alpha changes. The object stays active, so onFrame goes on updating the hidden
    // elements.
    if (engine::CanvasGroup* g = _canvasGroup.get()) g->alpha = 0.0f;
}

void RaceUiController::ShowRaceUi() {
    if (engine::CanvasGroup* g = _canvasGroup.get()) g->alpha = 1.0f;
}

bool RaceUiController::IsShown() const {
    const engine::CanvasGroup* g = _canvasGroup.get();
    return g && g->alpha > 0.0f;
}

// Has to be called again after the steering mode changes, because the panel does not follow the
// setting by itself. Switching it off also releases held buttons through their onDisable.
void RaceUiController::SetOnScreenControls() {
    if (engine::SceneObject* panel = _onScreenControls.get()) panel->setActive(buttonMode());
}

// Call it after onStart, which finds the pause button and sets the panel by steering mode. A later
// SetOnScreenControls brings the panel back in button mode.
void RaceUiController::HideElementsForTutorial() {
    if (engine::Button* b = _pauseBtn.get()) b->object().setActive(false);
    if (engine::SceneObject* panel = _onScreenControls.get()) panel->setActive(false);
    if (engine::SceneObject* laps = lapsGO.get()) laps->setActive(false);
}

bool RaceUiController::SpaceWentDown() const {
    const engine::Input* input = engine().findSystem<engine::Input>();
    return input && input->getKeyDown(engine::Key::Space);
}

void RaceUiController::OnPauseGameButtonPressed() {
    // A click in the frame in which Space goes down is ignored, so that key cannot pause the race.
    if (SpaceWentDown()) return;
    engine::SceneObject* holder = engine().find("RaceController");
    if (RaceController* controller = holder ? holder->getComponent<RaceController>() : nullptr)
        controller->PauseGame(true, this);
}

void RaceUiController::LoadAndUnloadDebugView() {
    if (SpaceWentDown()) return;
    engine::SceneManager& scenes = engine().scenes();
    // Works as a toggle. The additive load keeps the race scene loaded beneath the debug view.
    if (scenes.isLoaded(kDebugScene))
        scenes.unload(kDebugScene);
    else
        scenes.load(kDebugScene, engine::LoadSceneMode::Additive);
}

void RaceUiController::FinishRaceDebug() {
    engine::SceneObject* holder = engine().find(GameFlowController::kObjectName);
    GameFlowController* flow = holder ? holder->getComponent<GameFlowController>() : nullptr;
    if (flow && _mainPlayer) flow->FinishRaceDebug(*_mainPlayer);
}
