// Fakes for the race controller's neighbours (race interface, audio, scene builder, rockets, link
// object, a Bluetooth car) and a scene that holds a wired race controller.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AudioControllerHooks.h"
#include "core/FollowRocketHooks.h"
#include "core/MapControllerHooks.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceIdHolder.h"
#include "core/RaceUiHooks.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/DataFolder.h"
#include "multiplayer/BluetoothConnectionHooks.h"
#include "unit/core/RaceTestSupport.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace racecontroller_test {

class FakeRaceUi : public RaceUiHooks {
public:
    void ShowCountdown(int64_t duration_ms) override { countdowns.push_back(duration_ms); }
    void ShowInfoText(const std::string& info) override { infoTexts.push_back(info); }
    void HideRaceUi() override { visible = false; }
    void ShowRaceUi() override { visible = true; }
    void SetOnScreenControls() override { ++controlRefreshes; }

    std::vector<int64_t> countdowns;
    std::vector<std::string> infoTexts;
    bool visible = true;
    int controlRefreshes = 0;
};

class FakeAudio : public engine::Component, public AudioControllerHooks {
public:
    void MuteCarSounds() override { muted = true; }
    void SetCarSoundVolume(float level) override {
        muted = false;
        volume = level;
    }
    bool muted = false;
    float volume = -1.0f;
};

class FakeRocket : public FollowRocketHooks {
public:
    FakeRocket(std::string id, glm::vec3 position, bool asActor, float height)
        : id(std::move(id)), position(position), asActor(asActor), height(height) {}
    const std::string& GetRocketID() const override { return id; }
    void SetSender(RaceVehicle* s) override { sender = s; }
    void SetAim(RaceVehicle* a) override { aim = a; }
    RaceVehicle* GetSender() const override { return sender; }
    void SetRaceController(RaceController* c) override { controller = c; }
    void SetRaceID(int32_t id_) override { raceID = id_; }
    bool IsEnemyCopy() const override { return !asActor; }
    void VisuallyExplode(const glm::vec3& v) override { explosions.push_back(v); }

    std::string id;
    glm::vec3 position;
    bool asActor;
    float height;
    RaceVehicle* sender = nullptr;
    RaceVehicle* aim = nullptr;
    RaceController* controller = nullptr;
    int32_t raceID = -1;
    std::vector<glm::vec3> explosions;
    float deletedAfter_s = -1.0f;
};

class FakeMapController : public MapControllerHooks {
public:
    BluetoothConnectionHooks* InitConnectivity() override { return BluetoothConnectionHooks::Find(); }
    void DestroyRace(Race&) override { ++destroyedRaces; }
    void RespawnPlayerToPosRot(RaceParticipant&, const glm::vec3& position, const glm::quat&) override {
        respawns.push_back(position);
    }
    void RespawnParticipantPositionToStart(RaceParticipant&) override {}
    FollowRocketHooks* GenerateFollowRocket(const std::string& ID, const glm::vec3& position, const glm::quat&,
                                            bool asActor, float heightAboveActor) override {
        rockets.push_back(std::make_unique<FakeRocket>(ID, position, asActor, heightAboveActor));
        return rockets.back().get();
    }
    void DeleteFollowRocketAfterSeconds(FollowRocketHooks& rocket, float s) override {
        // A real rocket given to the race by a test removes itself by its own timers.
        if (auto* fake = dynamic_cast<FakeRocket*>(&rocket)) fake->deletedAfter_s = s;
    }

    std::vector<std::unique_ptr<FakeRocket>> rockets;
    std::vector<glm::vec3> respawns;
    int destroyedRaces = 0;
};

// The link object as a race sees it, with the answers set by the test.
class FakeLink : public BluetoothConnectionHooks {
public:
    bool Connected() const override { return connected; }
    bool Server() const override { return server; }
    bool TimeSyncFinished() const override { return synced; }
    int64_t TimeSyncResult() const override {
        if (!synced) throw std::logic_error("Time Sync was not successful yet. Cant get result");
        return offset_ms;
    }
    bool connected = true;
    bool server = true;
    bool synced = true;
    int64_t offset_ms = 0;
};

// The Bluetooth player's car: it stamps its messages with the race id.
class FakeMultiCar : public race_test::FakeVehicle, public RaceIdHolder {
public:
    FakeMultiCar() { control = ControlClass::PlayerControlMulti; }
    void SetRaceID(int32_t id) override { raceID = id; }
    int32_t raceID = -1;
};

// A private data folder of its own, so that resuming (which reads the saved audio level) never
// touches the developer's records.
class ScratchUser {
public:
    ScratchUser() {
        engine::storage::DataFolder::setOverride(folder_.path());
        User::DiscardInstance();
    }
    ~ScratchUser() {
        User::DiscardInstance();
        engine::storage::DataFolder::clearOverride();
    }

private:
    storage_test::TempFolder folder_;
};

// A race scene: the game flow, the race controller wired to it and to a fake scene builder, and
// optionally the race interface.
class RaceScene {
public:
    RaceScene(engine::Engine& engine, const RaceBuildInformation& info, std::vector<GameParticipant> participants,
              bool withUi = true)
        : engine_(engine) {
        gameFlow = &engine.createObject("GameFlowController").addComponent<race_test::FakeGameFlow>();
        gameFlow->info = info;
        gameFlow->participants = std::move(participants);
        if (withUi) ui = &engine.createObject("RaceUI").addComponent<FakeRaceUi>();
        controller = &engine.createObject("RaceController").addComponent<RaceController>();
        controller->gameFlowController = gameFlow;
        controller->mapController = &map;
        engine.runFrame();  // the controller starts and builds its race
    }

    Race& race() { return *controller->currentRace(); }
    RaceParticipant& participant(int32_t id) { return *race().GetParticipantForID(id); }

    engine::Engine& engine_;
    race_test::FakeGameFlow* gameFlow = nullptr;
    FakeRaceUi* ui = nullptr;
    RaceController* controller = nullptr;
    FakeMapController map;
};

inline RaceBuildInformation buildInfo(SingleMultiPlayerMode mode, int32_t laps = 3) {
    return RaceBuildInformation(mode, laps, GameMode::VERSUS, RaceDirection::NORMAL, AvailableMaps::NOT_SELECTED,
                                AvailableKis::EASY);
}

}  // namespace racecontroller_test
