// A headless race interface over a fake race: the real "Race-UI" layout, a map controller and a
// race controller that hand out a race the test drives (one player on a ring of ideal lines, with
// a fake car), and the interface service for pointer presses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/IMapController.h"
#include "core/IRaceController.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "core/SingleplayerRace.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/UiSystem.h"
#include "frontend/raceui/RaceUiController.h"
#include "frontend/raceui/RaceUiScene.h"
#include "unit/core/IdealLineTestSupport.h"
#include "unit/core/RaceTestSupport.h"
#include "unit/core/SavedRecordsFixture.h"

namespace raceui_test {

// Only hands out the race it was given; the other calls do nothing, so a race changes only where a
// test changes it.
class FakeRaceController : public IRaceController {
public:
    Race* GetCurrentRace() override { return race; }
    void SetMapController(MapController*) override {}
    void SetGameFlowController(GameFlowHooks*) override {}
    void StartCountdown() override {}
    void MeReadyForCountdown() override {}
    void CheckForCountdownStart() override {}
    void ActivateItem(RaceParticipant&) override {}
    void AgressiveBoostingAsPlayer() override {}
    void SetPostProcessingBoostEffect(bool) override {}
    // Not owned. Null until startRace() sets it, which is how the tests get an interface without a
    // race.
    Race* race = nullptr;
};

// Leads from the map to the race controller; checkpoint and water events are ignored.
class FakeMap : public IMapController {
public:
    void RaceParticipantInCheckpoint(RaceParticipant&, int32_t) override {}
    void RaceParticipantInWater(RaceParticipant&, const glm::vec3&, const glm::quat&, float) override {}
    IRaceController* GetRaceController() const override { return controller; }
    // Not owned; set when the track scene is built.
    IRaceController* controller = nullptr;
};

// Collects the error lines logged while it lives.
class ErrorLines {
public:
    ErrorLines() {
        // The callback holds this object's address, so the destructor has to remove it before the
        // object goes away.
        engine::Log::setCapture([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLines() { engine::Log::setCapture({}); }
    // Counts lines equal to the whole text, not lines that contain it.
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

// Owns the engine, input, interface system and race for one test. Call open() before startRace(),
// since the fake controller exists only once the track scene is loaded, and startRace() before
// placeCar().
class RaceUiFixture : public records_test::SavedRecordsFixture {
protected:
    // Number of ring segments; placeCar() uses index 2, so there must be at least three.
    static constexpr int kSegments = 12;

    RaceUiFixture() {
        engine::EngineOptions options;
        options.rethrowExceptions = true;
        engine_ = std::make_unique<engine::Engine>(options);
        auto source = std::make_unique<engine::ScriptedInputSource>();
        // Taken before the move, since the input owns the source afterwards. The pointer is valid
        // as long as input lives.
        script = source.get();
        input = std::make_unique<engine::Input>(std::move(source));
        engine_->addSystem(*input);
        // Sets the pixel space in which centreOf() gives its points.
        ui.setScreenSize(glm::ivec2(1280, 720));
        engine_->addSystem(ui);
        // Runs at load time, not here, so controller and map stay null until open().
        engine::SceneRegistry::add("RaceUiTest-Track", [this](engine::Scene& scene) {
            controller = &scene.createObject("RaceController").addComponent<FakeRaceController>();
            map = &scene.createObject("MapController").addComponent<FakeMap>();
            map->controller = controller;
        });
        // A test can register this name again before open() to load a changed layout.
        engine::SceneRegistry::add("RaceUiTest-UI", [](engine::Scene& scene) { RaceUiScene::Build(scene); });
    }
    ~RaceUiFixture() override {
        // The systems are members that outlive the engine reset below, so they are detached first.
        // Resetting the engine here also ends the scenes while the race and car they point to
        // still exist. The track's builder captures this fixture and must not stay registered.
        engine_->removeSystem(ui);
        engine_->removeSystem(*input);
        engine_.reset();
        engine::SceneRegistry::remove("RaceUiTest-Track");
        engine::SceneRegistry::remove("RaceUiTest-UI");
    }

    // The track stand-in, then the interface over it, in button or tilt mode.
    RaceUiController& open(Settings::SteeringModeSetting mode = Settings::SteeringModeSetting::TOUCHTILT) {
        // Must be set before the interface loads.
        User::Instance().settings.steeringModeSetting = mode;
        engine_->scenes().load("RaceUiTest-Track");
        // Additive, so the track and its controllers stay loaded beneath the interface.
        engine_->scenes().load("RaceUiTest-UI", engine::LoadSceneMode::Additive);
        // Lets the interface start before a test uses it.
        engine_->runFrame();
        return *engine_->find("RaceUI")->getComponent<RaceUiController>();
    }

    // A race of one player on a ring of ideal lines, handed to the fake controller.
    RaceParticipant& startRace(int laps = 3) {
        // Replaces and destroys an earlier race, so references from a previous call become
        // invalid.
        race = race_test::raceWith({race_test::gameParticipant(0, RaceParticipant::Purpose::PLAYER_SINGLE)}, laps);
        race->bezierCurves[0] = idealline_test::build(idealline_test::ringKnots(kSegments, 100.0f));
        RaceParticipant& p = *race->GetParticipantForID(0);
        // The same car serves each race and keeps its position, direction and speed from one to
        // the next.
        p.vehicle = &car;
        controller->race = race.get();
        return p;
    }

    // Puts the car on the ring and faces it along (or against) the line.
    void placeCar(RaceParticipant& p, bool rightWay) {
        // Halfway along the third segment of the ring.
        car.position = BezierSpline::GetPointAtInterpolationValue(0.5f, *race->bezierCurves[0]->splines[2]);
        // Updates the player's current spline and interpolation value for the new position; the
        // next line reads both.
        p.UpdateCurrentRaceProgress();
        const glm::vec3 along = BezierSpline::EstimateNormal(p.currentBezierInterpolation, *p.currentBezierSpline);
        car.forward = rightWay ? along : -along;
    }

    std::string text(const char* object) {
        engine::SceneObject* o = engine_->find(object);
        engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
        // A missing or inactive object, or one without a text, gives a readable mismatch instead
        // of a null access.
        return t ? t->text() : "<none>";
    }
    float alphaOf(const char* object) {
        engine::SceneObject* o = engine_->find(object);
        engine::CanvasGroup* g = o ? o->getComponent<engine::CanvasGroup>() : nullptr;
        // Outside the alpha range, so a missing group can't pass for one that is fully faded out.
        return g ? g->alpha : -1.0f;
    }
    // The middle of an element on the screen, pixels.
    glm::vec2 centreOf(const char* object) {
        // Corners are valid only after a layout. The object must exist and be active, as the
        // lookup isn't checked.
        ui.layout(*engine_);
        const auto corners = engine_->find(object)->getComponent<engine::RectTransform>()->worldCorners();
        // Averages two opposite corners: (100, 50) and (300, 90) give (200, 70).
        return 0.5f * (glm::vec2(corners[0]) + glm::vec2(corners[2]));
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::Input> input;
    engine::UiSystem ui;
    // Owned by the track scene, like map.
    FakeRaceController* controller = nullptr;
    FakeMap* map = nullptr;
    std::unique_ptr<SingleplayerRace> race;
    race_test::FakeVehicle car;
};

}  // namespace raceui_test
