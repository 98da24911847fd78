/*
 * Feeds the race screen from the race controller. onStart turns object names into references and
 * starts a task; onFrame then writes speed, rank, countdown, frame rate and the boost button's
 * colour, while the task waits for the player to finish and opens the results panel. A missing
 * controller, race or interface object leaves out just the part that needs it. The button methods
 * pass their clicks on to the controller or the scene manager.
 */
#include "testbench/UI_Controller_Main.h"

#include <cmath>

#include "core/CountdownHandler.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/SceneNames.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "testbench/RaceResultsInteraction.h"
#include "testbench/UI_Controller_Debug.h"

namespace {
// Finds inactive objects too, and gives an empty reference when the name is unknown.
engine::ObjectRef findRef(engine::Engine& engine, const char* name) {
    engine::SceneObject* o = engine.findIncludingInactive(name);
    return o ? o->ref() : engine::ObjectRef();
}
}  // namespace

// Turns the remaining milliseconds into the number on screen by rounding down to seconds and
// adding 1: 2500 gives 3, 400 gives 1, and exactly 3000 gives 4. Below zero, -200 rounds down to
// -1 and yields 0, which is shown as an empty text.
std::string UI_Controller_Main::CountdownText(const CountdownHandler* countdown) {
    if (countdown == nullptr || countdown->State() != CountdownHandler::CountdownState::ACTIVE) return "";
    const int64_t n =
        static_cast<int64_t>(std::floor(static_cast<double>(countdown->CheckRemainingTime()) * 0.001)) + 1;
    return n > 0 ? std::to_string(n) : "";
}

// The factor 3.6 turns m/s into km/h, and 1.3 raises the shown value above the real one: 10 m/s
// becomes 46.8 and reads "47 km/h".
std::string UI_Controller_Main::SpeedText(float speed_ms) {
    return std::to_string(static_cast<long long>(std::nearbyint(speed_ms * 1.3f * 3.6f))) + " km/h";
}

// Keeps a reference to the controller's object, not the component, which is fetched again at each
// use. Null clears it.
void UI_Controller_Main::SetRaceController(RaceController* controller) {
    raceController_ = controller ? controller->object().ref() : engine::ObjectRef();
}

RaceController* UI_Controller_Main::raceController() const {
    engine::SceneObject* o = engine().resolve(raceController_);
    return o ? o->getComponent<RaceController>() : nullptr;
}

void UI_Controller_Main::setText(const engine::ObjectRef& ref, const std::string& text) const {
    if (engine::SceneObject* o = engine().resolve(ref))
        if (auto* t = o->getComponent<engine::Text>()) t->setText(text);
}

void UI_Controller_Main::onStart() {
    // A controller set before the start is kept; the search by name is the fallback.
    if (raceController_.empty()) raceController_ = findRef(engine(), "RaceController");
    speedometer_ = findRef(engine(), "TextSpeed");
    rank_ = findRef(engine(), "TextRank");
    countdown_ = findRef(engine(), "TextCountDown");
    debugText_ = findRef(engine(), "TextDebug");
    text_FPS_ = findRef(engine(), "TextFPS");
    BTN_boost_ = findRef(engine(), "B_BoostItem");
    raceResultsGO_ = findRef(engine(), "Results");
    // Hidden until ResultsWait shows it, which needs the reference found just above.
    if (engine::SceneObject* results = engine().resolve(raceResultsGO_)) results->setActive(false);
    startTask(ResultsWait());
}

void UI_Controller_Main::onFrame() {
    RaceController* controller = raceController();
    Race* race = controller ? controller->currentRace() : nullptr;
    RaceParticipant* player = race ? race->FindPlayer() : nullptr;
    // Without a player, speed and rank keep their last text.
    if (player != nullptr) {
        setText(speedometer_, SpeedText(player->Speed()));
        setText(rank_, "Rank: " + std::to_string(player->currentRank) + "/" + std::to_string(race->Participants().size()));
    }
    // Written every frame, so the number disappears as soon as the countdown is no longer active.
    setText(countdown_, CountdownText(controller ? controller->Countdown() : nullptr));
    // An empty text from the controller is not written, so one set through SetDebugText stays
    // visible.
    if (controller != nullptr && !controller->GetDebugText().empty()) setText(debugText_, controller->GetDebugText());
    const float dt = engine().time().unscaledDeltaTime;
    // A frame of no time has no rate; the last one stands.
    if (dt > 0.0f) avgFrameRate = static_cast<int>(1.0f / dt);
    setText(text_FPS_, std::to_string(avgFrameRate) + " FPS");
    if (engine::SceneObject* o = engine().resolve(BTN_boost_))
        if (auto* button = o->getComponent<engine::Button>()) {
            // Green while the player holds an item ready for use, white otherwise and also when
            // there is no player.
            button->colours.normal = player && player->currentItemReadyForUse != ItemType::NONE ? glm::vec4(0, 1, 0, 1)
                                                                                                  : glm::vec4(1, 1, 1, 1);
        }
}

engine::Task UI_Controller_Main::ResultsWait() {
    // Controller and race may not exist yet when the wait begins, so each is checked before the
    // finish flag is read.
    co_await engine::waitUntil([this] {
        RaceController* controller = raceController();
        return controller && controller->currentRace() && controller->currentRace()->isPlayerFinished;
    });
    UI_Controller_Debug::SomeText05Countdown() = "show results";
    if (engine::SceneObject* results = engine().resolve(raceResultsGO_)) {
        // The task ends after this, so the panel is opened once per start.
        results->setActive(true);
        if (auto* interaction = results->getComponent<RaceResultsInteraction>()) interaction->SetUIManagement(this);
    }
    // Nothing is awaited between the two slot texts, so a debug overlay drawn on this thread gets
    // to show this one.
    UI_Controller_Debug::SomeText05Countdown() = "results shown";
}

void UI_Controller_Main::startNewLapCounter() {
    currentLapStart = engine::Clock::Now();
    newLapStarted = true;
}

// Shares the speed text with onFrame, which replaces it on the next frame that has a player.
void UI_Controller_Main::ShowEnemySource(const std::string& text) { setText(speedometer_, text); }
void UI_Controller_Main::SetDebugText(const std::string& text) { setText(debugText_, text); }

void UI_Controller_Main::BTN_ResetPlayerPosition() {
    if (RaceController* controller = raceController()) controller->RespawnPlayerToLastKnownRaceProgress();
}

void UI_Controller_Main::BTN_UseBoostItem() {
    if (RaceController* controller = raceController()) controller->ActivateBoostItemAsPlayer();
}

void UI_Controller_Main::BTN_Home() { engine().scenes().loadAsync(SceneNames::mainMenu, engine::LoadSceneMode::Single); }
