// A race on the test oval with real cars for the homing-rocket tests: the scene builder and the
// race controller of the track scene, a stand-in game flow with the participants, cars placed on
// the ideal line and the rocket log lines collected.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/BezierCurve.h"
#include "core/GameBoot.h"
#include "core/MapController.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Rotation.h"
#include "support/PhysicsFixture.h"
#include "unit/core/RaceControllerTestSupport.h"
#include "vehicles/FollowRocket_Player.h"
#include "vehicles/VehicleBaseControl.h"

namespace rocket_test {

// The log's rocket lines ("rocket 0_0 launched", ...), in order.
class RocketLog {
public:
    RocketLog() {
        engine::Log::setCapture([this](engine::LogLevel, const std::string& line) {
            if (line.rfind("rocket ", 0) == 0) lines.push_back(line);
        });
    }
    ~RocketLog() { engine::Log::setCapture({}); }
    bool contains(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

class RocketRace : public testsupport::PhysicsFixture {
protected:
    RocketRace() { game::registerGameContent(); }

    // A singleplayer race of `cars` player cars (IDs 0..cars-1) on the oval, run to the end of the
    // countdown; the IDs in `opponents` are computer opponents instead (no decisions are served, so
    // they stay where they are put).
    void start(int cars, const std::vector<int>& opponents = {}) {
        auto& flow = engine().createObject("GameFlowController").addComponent<race_test::FakeGameFlow>();
        flow.object().keepAcrossScenes();
        flow.info = RaceBuildInformation(SingleMultiPlayerMode::Singleplayer, 3, GameMode::VERSUS, RaceDirection::NORMAL,
                                         AvailableMaps::Map_004, AvailableKis::EASY);
        for (int id = 0; id < cars; ++id) {
            const bool opponent = std::find(opponents.begin(), opponents.end(), id) != opponents.end();
            flow.participants.push_back(GameParticipant(
                id, "P" + std::to_string(id),
                opponent ? RaceParticipant::Purpose::ENEMY_SINGLE_KI : RaceParticipant::Purpose::PLAYER_SINGLE,
                AvailableVehicles::CompactRallyCar, AvailabeMaterials::RED, id));
        }
        engine().scenes().load("Alpha_Map_004");
        for (int frame = 0; frame < 400 && !racing(); ++frame) engine().runFrame();
        ASSERT_TRUE(racing()) << "the countdown never ended";
    }

    RaceController& controller() { return *engine().findComponent<RaceController>(); }
    Race& race() { return *controller().currentRace(); }
    RaceParticipant& participant(int id) { return *race().GetParticipantForID(id); }
    VehicleBaseControl& car(int id) { return *dynamic_cast<VehicleBaseControl*>(participant(id).vehicle.get()); }
    bool racing() {
        auto* c = engine().findComponent<RaceController>();
        Race* r = c ? c->currentRace() : nullptr;
        if (r == nullptr || r->Participants().empty()) return false;
        for (const auto& p : r->Participants())
            if (p->vehicle == nullptr || p->raceState != RaceParticipant::State::IN_RACE) return false;
        return true;
    }

    // The point `metres` along the ideal line of option 0 and the heading of the line there.
    glm::vec3 onLine(float metres) { return race().bezierCurves.at(0)->GetPointOnCurveAtDistanceFromStart(metres); }
    glm::quat headingOnLine(float metres) {
        const glm::vec3 d = onLine(metres + 2.0f) - onLine(metres);
        return engine::math::lookRotation(glm::vec3(d.x, 0.0f, d.z));
    }
    // Puts a car at rest on the line, `metres` from the start.
    void place(int id, float metres) {
        car(id).Respawn(onLine(metres) + glm::vec3(0.0f, 0.6f, 0.0f), headingOnLine(metres));
    }

    // The participant fires its rocket; the rocket the scene builder made for it.
    FollowRocket_Player* fire(int id) {
        participant(id).currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
        const std::string expected = std::to_string(id) + "_" + std::to_string(participant(id).nextRocketID);
        controller().ActivateItem(participant(id));
        return dynamic_cast<FollowRocket_Player*>(race().GetRocket(expected));
    }
    bool spinning(int id) { return car(id).physicsState.timeOfStartRocketSpin >= 0; }

    // Frames until the rocket has exploded (or the limit, in seconds of game time); the seconds it took.
    double flyUntilExploded(const FollowRocket_Player& rocket, double limit_s = 8.0) {
        engine::ComponentRef<FollowRocket_Player> ref(const_cast<FollowRocket_Player*>(&rocket));
        const double start = engine().time().fixedTime;
        while (engine().time().fixedTime - start < limit_s) {
            engine().runFrame();
            if (ref.get() == nullptr || ref->alreadyExploded) break;
        }
        return engine().time().fixedTime - start;
    }

    racecontroller_test::ScratchUser user_;
    RocketLog log_;
};

}  // namespace rocket_test
