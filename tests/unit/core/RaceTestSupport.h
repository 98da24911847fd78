// Fakes for the race model's neighbours (car, game flow, race controller, link, rocket) and a
// race on synthetic ideal lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/GameFlowHooks.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceRocket.h"
#include "core/RaceTimeSubmitter.h"
#include "core/RaceVehicle.h"
#include "core/SingleplayerRace.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"

namespace race_test {

// The getters hand back the public fields below, so a test poses the car by assigning them and
// nothing moves between two calls. SetMode only records: it leaves control as it was, so a test
// that needs GetControlClass to answer differently after a mode change has to assign control
// itself.
class FakeVehicle : public RaceVehicle {
public:
    ControlClass GetControlClass() const override { return control; }
    glm::vec3 GetRigidbodyPosition() const override { return position; }
    glm::quat GetRigidbodyRotation() const override { return rotation; }
    float GetForwardSpeed() const override { return forwardSpeed; }
    glm::vec3 GetForwardGlobalMinusDriftAngle() const override { return forward; }
    glm::vec3 GetLastKnownPositionWithGroundContact() const override { return lastGrounded; }
    void SetMode(VehicleMode m) override { modes.push_back(m); }

    ControlClass control = ControlClass::PlayerControlSingle;
    glm::vec3 position{0.0f};
    // The glm constructor takes w first, so this is the identity rotation, in keeping with the
    // default forward of +z.
    glm::quat rotation{1, 0, 0, 0};
    float forwardSpeed = 0.0f;
    glm::vec3 forward{0, 0, 1};
    glm::vec3 lastGrounded{0.0f};
    // Holds the modes in call order, repeats included, so a test can check the sequence and not
    // just the last mode.
    std::vector<VehicleMode> modes;
};

// The game flow as the race sees it; put on an object named "GameFlowController".
class FakeGameFlow : public engine::Component, public GameFlowHooks {
public:
    RaceBuildInformation GetRaceBuildInformation() override { return info; }
    void OnMainPlayerFinishedRace(RaceControllerHooks* controller) override {
        ++finishedCalls;
        lastController = controller;
    }
    const std::vector<GameParticipant>& GetGameParticipants() const override { return participants; }
    void LeaveGameHardExit() override { ++hardExits; }
    void RestartRace() override { ++restarts; }

    RaceBuildInformation info{SingleMultiPlayerMode::Singleplayer, 1,
                              GameMode::VERSUS,                  RaceDirection::NORMAL,
                              AvailableMaps::Hills,              AvailableKis::EASY};
    std::vector<GameParticipant> participants;
    int finishedCalls = 0;
    int hardExits = 0;
    int restarts = 0;
    // Not owned, and overwritten by each call, so it shows only the latest controller;
    // finishedCalls tells how many calls there were.
    RaceControllerHooks* lastController = nullptr;
};

class FakeRaceController : public RaceControllerHooks {
public:
    // Keeps the address of the caller's participant, so the pointer may be followed only while
    // that participant is alive.
    void ActivateItem(RaceParticipant& actor) override { activated.push_back(&actor); }
    void AgressiveBoostingAsPlayer() override { ++aggressiveCalls; }
    void SetPostProcessingBoostEffect(bool on) override { effects.push_back(on); }

    std::vector<RaceParticipant*> activated;
    std::vector<bool> effects;
    int aggressiveCalls = 0;
};

class FakeSubmitter : public RaceTimeSubmitter {
public:
    FakeSubmitter() { Install(this); }
    // Passes null instead of putting an earlier submitter back, so two of these should not be
    // alive at once: the end of either would uninstall the other.
    ~FakeSubmitter() override { Install(nullptr); }
    void SubmitRaceTime(int32_t id, int64_t time_ms) override { sent.emplace_back(id, time_ms); }
    std::vector<std::pair<int32_t, int64_t>> sent;
};

class FakeRocket : public RaceRocket {
public:
    explicit FakeRocket(std::string id) : id_(std::move(id)) {}
    const std::string& GetRocketID() const override { return id_; }

private:
    std::string id_;
};

// Holds Clock::Now at a value the test sets.
class FixedClock {
public:
    explicit FixedClock(int64_t now_ms) : now_(std::make_shared<int64_t>(now_ms)) {
        // The source captures its own copy of the shared pointer, not this, so it can be called
        // even after the FixedClock is gone. Both sides share one number: after FixedClock(1000)
        // and set(1500) the source returns 1500.
        auto now = now_;
        engine::Clock::setSource([now] { return *now; });
    }
    ~FixedClock() { engine::Clock::setSource(nullptr); }
    void set(int64_t now_ms) { *now_ = now_ms; }

private:
    std::shared_ptr<int64_t> now_;
};

inline GameParticipant gameParticipant(int32_t id, RaceParticipantPurpose purpose, int32_t startPosition = 0) {
    // The name comes from the id, so id 3 becomes "Driver 3"; tests that compare printed text rely
    // on this.
    return GameParticipant(id, "Driver " + std::to_string(id), purpose, AvailableVehicles::CompactRallyCar,
                           AvailabeMaterials::RED, startPosition);
}

// A single-player race on no track (so no ideal-line files), with the given participants.
inline std::unique_ptr<SingleplayerRace> raceWith(const std::vector<GameParticipant>& participants, int32_t laps,
                                                  RaceControllerHooks* controller = nullptr) {
    const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer, laps, GameMode::VERSUS,
                                    RaceDirection::NORMAL, AvailableMaps::NOT_SELECTED, AvailableKis::EASY);
    return SingleplayerRace::GenerateFromRaceBuildInformation(controller, info, participants);
}

}  // namespace race_test
