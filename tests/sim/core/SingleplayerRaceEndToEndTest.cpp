// A whole singleplayer versus race, headless, from leaving the menu to the results: the game flow
// loads the test oval, the scene builder spawns the player's car on the grid, the countdown runs,
// the player drives one lap with touch and tilt (a line-following script plays the phone), the
// sensors count the lap, the race finishes and the game flow pays the winner's coins.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "core/GameBoot.h"
#include "core/MenuPipelineHooks.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/RaceVehicle.h"
#include "core/User.h"
#include "engine/input/Input.h"
#include "engine/math/Angles.h"
#include "engine/physics/PhysicsWorld.h"
#include "unit/core/GameFlowTestSupport.h"

namespace {

class FakeMenu : public MenuPipelineHooks {
public:
    void DisableGenericSelectionView() override {}
    MenuSettings& GetMenuSettings() override { return settings; }
    MenuSettings settings{"Player"};
};

// Plays the phone for the local player: a finger held on the right half (throttle) and the phone
// tilted toward a point about 20 m ahead on the ideal line.
class LineFollowingPhone : public engine::InputSource {
public:
    void poll(engine::Engine& engine, engine::InputState& state) override {
        state.setScreenSize({1280, 720});
        if (!fingerDown_) {
            state.touchDown(0, {1000.0f, 360.0f});
            fingerDown_ = true;
        }
        state.setAccelerationX(0.0f);
        auto* controller = engine.findComponent<RaceController>();
        Race* race = controller ? controller->GetCurrentRace() : nullptr;
        RaceParticipant* player = race ? race->FindPlayer() : nullptr;
        if (!player || !player->vehicle || race->bezierCurves.empty()) return;
        if (points_.empty())
            for (const auto& spline : race->bezierCurves.begin()->second->Splines())
                for (int i = 0; i < 10; ++i) points_.push_back(BezierSpline::GetPointAtInterpolationValue(i / 10.0f, *spline));
        const glm::vec3 position = player->vehicle->GetRigidbodyPosition();
        size_t nearest = 0;
        for (size_t i = 1; i < points_.size(); ++i)
            if (glm::distance(points_[i], position) < glm::distance(points_[nearest], position)) nearest = i;
        const glm::vec3 target = points_[(nearest + 6) % points_.size()];
        const glm::vec3 forward = player->vehicle->GetRigidbodyRotation() * glm::vec3(0, 0, 1);
        const float error = engine::math::signedAngle(glm::vec3(forward.x, 0, forward.z),
                                                      glm::vec3(target.x - position.x, 0, target.z - position.z),
                                                      glm::vec3(0, 1, 0));
        // The tilt curve saturates at |3 * ax| = 1.25; keep inside the linear part.
        state.setAccelerationX(std::clamp(error / 90.0f, -0.3f, 0.3f));
    }

private:
    bool fingerDown_ = false;
    std::vector<glm::vec3> points_;
};

class SingleplayerRaceEndToEnd : public gameflow_test::GameFlowFixture {
protected:
    SingleplayerRaceEndToEnd() : physics_(*engine_), input_(std::make_unique<LineFollowingPhone>()) {
        engine_->addSystem(input_);
        game::registerGameContent();
    }
    ~SingleplayerRaceEndToEnd() override { engine_->removeSystem(input_); }

    engine::PhysicsWorld physics_;
    engine::Input input_;
};

TEST_F(SingleplayerRaceEndToEnd, OneLapOnTheOvalFromTheMenuToTheResults) {
    FakeMenu menu;
    menu.settings.gameMode = GameMode::VERSUS;
    menu.settings.selectedMap = AvailableMaps::Map_004;
    menu.settings.numberOfLaps = 1;
    menu.settings.price = 150.0f;
    const float coinsBefore = User::Instance().settings.money;
    flow().OnLeavingMenu(menu);

    RaceParticipant* player = nullptr;
    for (int frame = 0; frame < 50 * 120 && !table(); ++frame) {  // at most two minutes of race
        engine_->runFrame();
        if (!player)
            if (auto* controller = engine_->findComponent<RaceController>())
                if (Race* race = controller->GetCurrentRace()) player = race->FindPlayer();
    }
    engine_->runFrames(3);  // the results wait fills the table once the results scene is there
    ASSERT_NE(player, nullptr) << "no race was built";
    EXPECT_EQ(player->raceState, RaceParticipant::State::IN_FINISH);
    EXPECT_GT(player->raceTime, 10000);  // a 491 m lap takes well over 10 s
    ASSERT_NE(table(), nullptr) << "the results never showed";
    EXPECT_EQ(table()->header, "Race Results");
    // The opponents have no control class yet, so the player wins alone: price plus the first-win bonus.
    EXPECT_FLOAT_EQ(User::Instance().settings.money - coinsBefore, 450.0f);
}

}  // namespace
