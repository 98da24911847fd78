/*
 * Shows live race and car values as one block of text, rebuilt each frame. onStart finds the
 * overlay's objects by name and keeps references; onFrame and the handlers resolve them at each
 * use, so a missing object leaves just its own part undone. Other code adds to the table through
 * static text slots, which the overlays on a thread share.
 */
#include "testbench/UI_Controller_Debug.h"

#include <cmath>
#include <cstdio>

#include <glm/glm.hpp>

#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/SavingSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "testbench/FastestTime.h"
#include "vehicles/Vehicle.h"

namespace {
const char* surfaceName(VehicleCollisionTools::DrivingSurface surface) {
    using S = VehicleCollisionTools::DrivingSurface;
    switch (surface) {
        case S::Asphalt: return "Asphalt";
        case S::Sand_Shallow_Hills: return "Sand_Shallow_Hills";
        case S::Sand_Shallow_Desert: return "Sand_Shallow_Desert";
        case S::Sand_Deep: return "Sand_Deep";
        case S::Grass: return "Grass";
        case S::MaximumOffroad: return "MaximumOffroad";
    }
    // Reached only by a value outside the listed surfaces, which is shown as asphalt.
    return "Asphalt";
}

// Up to six significant digits without trailing zeros: 0.5 gives "0.5" and 12.345678 gives
// "12.3457".
std::string number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}
}  // namespace

// Empties the values only; the six rows stay in the table.
void UI_Controller_Debug::ClearAllSomeTexts() {
    for (auto& text : someTexts_) text.clear();
}

void UI_Controller_Debug::onStart() {
    if (engine::SceneObject* o = engine().find("RaceController")) raceController_ = o->ref();
    if (engine::SceneObject* o = engine().findIncludingInactive("UIDebug")) root_UIDebug_ = o->ref();
    // "Main" is searched beneath the root, so the root has to be found first.
    if (engine::SceneObject* root = engine().resolve(root_UIDebug_))
        if (engine::SceneObject* o = root->findChild("Main")) main_ = o->ref();
    if (engine::SceneObject* o = engine().findIncludingInactive("T_DebugMain")) t_DebugMain_ = o->ref();
    if (engine::SceneObject* o = engine().findIncludingInactive("B_ToggleDebug")) {
        b_ToggleDebug_ = o->ref();
        if (auto* button = o->getComponent<engine::Button>()) {
            // The listener holds a component reference instead of a bare this, so a click after
            // the overlay is gone does nothing.
            const engine::ComponentRef<UI_Controller_Debug> self(this);
            button->onClick.addListener([self] {
                if (UI_Controller_Debug* overlay = self.get()) overlay->ToggleDebugInfo();
            });
        }
    }
}

RaceController* UI_Controller_Debug::raceController() const {
    engine::SceneObject* holder = engine().resolve(raceController_);
    return holder ? holder->getComponent<RaceController>() : nullptr;
}

// The finite check also covers a time so small that its reciprocal overflows, which must not be
// converted to int. The mean moves by the share interpolationvalue towards the current rate: from
// 1 with a frame of 1/64 s it becomes 1 + (64 - 1) * 0.02 = 2.26, shown as "Mean: 2 Current: 64".
std::string UI_Controller_Debug::FpsText(float unscaledDeltaTime) {
    // A frame of no time (a paused or first frame) has no rate: the last one stands.
    if (unscaledDeltaTime > 0.0f && std::isfinite(1.0f / unscaledDeltaTime))
        lastCurrentFps_ = static_cast<int>(1.0f / unscaledDeltaTime);
    lastFPS += (static_cast<float>(lastCurrentFps_) - lastFPS) * interpolationvalue;
    return "Mean: " + std::to_string(static_cast<int>(lastFPS)) + " Current: " + std::to_string(lastCurrentFps_);
}

void UI_Controller_Debug::onFrame() {
    toDisplay.clear();
    RaceController* controller = raceController();
    Race* race = controller ? controller->currentRace() : nullptr;
    RaceParticipant* player = race ? race->FindPlayer() : nullptr;
    auto* car = player ? dynamic_cast<Vehicle*>(player->vehicle.get()) : nullptr;
    // Without a player car these three rows are missing and the later ones move up, so look rows
    // up by key and not by position.
    if (car != nullptr) {
        toDisplay.emplace_back("Drifting", car->physicsState.drifting ? "True" : "False");
        toDisplay.emplace_back("IS ON ASPHALT", surfaceName(car->physicsState.currentDrivingSurface));
        toDisplay.emplace_back("ANGULAR VEL", number(glm::length(car->physicsState.angularVelocity_meanRecent)));
    }
    // With no race the row stays, with an empty value.
    toDisplay.emplace_back("Catching Up Enabled", race ? (race->catchingUpEnabled ? "True" : "False") : "");
    toDisplay.emplace_back("FPS", FpsText(static_cast<float>(engine().time().unscaledDeltaTime)));
    for (size_t i = 0; i < someTexts_.size(); ++i)
        toDisplay.emplace_back("Some Info 0" + std::to_string(i), someTexts_[i]);

    textToDisplay.clear();
    for (const auto& [key, value] : toDisplay) textToDisplay += key + " = " + value + "\n ";
    if (engine::SceneObject* o = engine().resolve(t_DebugMain_))
        if (auto* text = o->getComponent<engine::Text>()) text->setText(textToDisplay);
}

void UI_Controller_Debug::ToggleDebugInfo() {
    // Switches the "Main" part alone; onFrame goes on building the text while it is hidden.
    if (engine::SceneObject* o = engine().resolve(main_)) o->setActive(!o->activeSelf());
}

void UI_Controller_Debug::ActionSaveData() {
    bool read = false;
    // Starts from the stored record so that its other fields are written back as they were read.
    FastestTime record = SavingSystem::Read<FastestTime>(read);
    record.timeMap005 = engine::Clock::Now();
    SavingSystem::Save(record);
}

void UI_Controller_Debug::ToggleCameraShake() {
    if (RaceController* controller = raceController()) controller->ToggleCameraPosition();
}

void UI_Controller_Debug::QuickSingleplayer() {
    if (RaceController* controller = raceController()) controller->QuickSingleplayer();
}
