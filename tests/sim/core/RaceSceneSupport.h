// Helpers of the race scene builder tests: fakes of the race controller, the race camera and the
// link, a stand-in race interface scene, and the error lines the builder logs.
#pragma once

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "core/GameParticipant.h"
#include "core/IRaceCamera.h"
#include "core/IRaceController.h"
#include "core/IRaceLink.h"
#include "core/MapController.h"
#include "core/RaceControllerHooks.h"
#include "core/SingleplayerRace.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/AssemblyFixture.h"
#include "vehicles/VehicleBaseControl.h"

namespace racescene_test {

class FakeRaceController : public IRaceController {
public:
    Race* GetCurrentRace() override { return raceVisible ? race.get() : nullptr; }
    void SetMapController(MapController* controller) override { mapController = controller; }
    void SetGameFlowController(GameFlowHooks* flow) override { gameFlow = flow; }
    void StartCountdown() override { ++countdowns; }
    void MeReadyForCountdown() override { ++readyReports; }
    void CheckForCountdownStart() override {}
    void ActivateItem(RaceParticipant&) override {}
    void AgressiveBoostingAsPlayer() override {}
    void SetPostProcessingBoostEffect(bool) override {}
    AimIndication GetAimIndication(bool& success) const override {
        success = aim.has_value();
        return aim.value_or(AimIndication{});
    }

    std::unique_ptr<Race> race;
    std::optional<AimIndication> aim;  // the other phone's car's estimate, once there is one
    bool raceVisible = true;
    MapController* mapController = nullptr;
    GameFlowHooks* gameFlow = nullptr;
    int countdowns = 0;
    int readyReports = 0;
};

class FakeCamera : public IRaceCamera {
public:
    void SetTarget(engine::SceneObject* t) override { target = t; }
    void SetOffset(float h, float v) override {
        offset = {h, v};
        offsetSet = true;
    }
    bool OffsetHasBeenSet() const override { return offsetSet; }
    void SetCameraRidePositions(std::vector<glm::vec3> p) override { ride = std::move(p); }
    void SetCameraMode(RaceCameraMode m) override { mode = m; }
    RaceCameraMode GetCameraMode() const override { return mode; }
    void SetWaterLevel(float level) override { waterLevel = level; }

    engine::SceneObject* target = nullptr;
    glm::vec2 offset{0.0f};
    bool offsetSet = false;
    std::vector<glm::vec3> ride;
    RaceCameraMode mode = RaceCameraMode::ORBIT_TARGET;
    float waterLevel = 0.0f;
};

class FakeLink : public IRaceLink {
public:
    bool TimeSyncFinished() const override { return synced; }
    bool synced = false;
};

// Collects the error lines logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        engine::Log::setCapture([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLog() { engine::Log::setCapture({}); }
    bool contains(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

class RaceSceneFixture : public testsupport::AssemblyFixture {
protected:
    RaceSceneFixture() {
        // The race interface proper comes later; its root object is what the builder waits for.
        engine::SceneRegistry::add(MapController::kRaceUiScene, [](engine::Scene& scene) { scene.createObject("RaceUI"); });
    }
    ~RaceSceneFixture() override { engine::SceneRegistry::remove(MapController::kRaceUiScene); }

    // Loads a track scene and puts the fakes in place of its race controller and race camera.
    void loadTrack(const std::string& scene) {
        engine().scenes().load(scene);
        // The scene's own race controller gives way to the fake, which the tests steer.
        engine::SceneObject* holder = engine().find("RaceController");
        if (auto* real = holder->getComponent<IRaceController>()) real->destroy();
        controller_ = &holder->addComponent<FakeRaceController>();
        // Likewise the scene's race camera, so the tests read what the builder set.
        engine::SceneObject* rig = engine().find("MainCamera");
        if (auto* real = rig->getComponent<IRaceCamera>()) real->destroy();
        camera_ = &rig->addComponent<FakeCamera>();
        map_ = engine().find("MapController")->getComponent<MapController>();
    }

    static GameParticipant player(int id, int startPosition, AvailableVehicles car = AvailableVehicles::CompactRallyCar) {
        return GameParticipant(id, "P" + std::to_string(id), RaceParticipant::Purpose::PLAYER_SINGLE, car,
                               AvailabeMaterials::RED, startPosition);
    }

    // A singleplayer race on a track, as the race controller would make it.
    SingleplayerRace& singleplayerRace(AvailableMaps map, RaceDirection direction, std::vector<GameParticipant> people,
                                       int laps = 1) {
        const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer, laps, GameMode::VERSUS, direction, map,
                                        AvailableKis::EASY);
        auto race = SingleplayerRace::GenerateFromRaceBuildInformation(controller_, info, people);
        SingleplayerRace& made = *race;
        controller_->race = std::move(race);
        return made;
    }

    VehicleBaseControl* carOf(const Race& race, int id) const {
        RaceParticipant* p = race.GetParticipantForID(id);
        return p ? dynamic_cast<VehicleBaseControl*>(p->vehicle.get()) : nullptr;
    }

    FakeRaceController* controller_ = nullptr;
    FakeCamera* camera_ = nullptr;
    MapController* map_ = nullptr;
};

}  // namespace racescene_test
