// Every car model of the game, driven flat out around the test oval by a simple line follower:
// it stays on the ground (no falling through the road mesh at speed), keeps finite values and
// completes laps at a plausible pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "core/GameLayers.h"
#include "engine/physics/Physics.h"
#include "engine/math/Angles.h"
#include "sim/vehicles/DrivingSupport.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleDatabase.h"

namespace {

class EveryCarLapsTheOval : public drivingtest::DrivingFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        engine::Resources::setRoot(std::filesystem::path(TILTRALLY_TEST_FIXTURES) / ".." / ".." / "assets");
        engine::Resources::clearCache();
        testOval();
        const auto line = BezierCurve::GenerateFromFile("Maps/Alpha_Map_004/BezierCurve_Direction_0_Option_0",
                                                        glm::vec3(0.0f), 10, 2, false);
        for (const auto& spline : line->Splines())
            for (int i = 0; i < 10; ++i) path_.push_back(BezierSpline::GetPointAtInterpolationValue(i / 10.0f, *spline));
    }
    size_t nearest(const glm::vec3& p) const {
        size_t best = 0;
        for (size_t i = 1; i < path_.size(); ++i)
            if (glm::distance(path_[i], p) < glm::distance(path_[best], p)) best = i;
        return best;
    }
    std::vector<glm::vec3> path_;
};

TEST_P(EveryCarLapsTheOval, StaysOnTheRoadAtSpeedAndLaps) {
    auto& slot = gridSlot(0);
    auto& car = racingCarOf<drivingtest::TestDriver>(Vehicle::Mode::RACING, slot.transform().position() + glm::vec3(0, 0.1f, 0),
                                                     slot.transform().rotation(), GetParam());
    ASSERT_TRUE(car.IsSetUp());
    size_t previous = nearest(car.rigidbody->position());
    double travelled_m = 0.0;
    float lowest = car.rigidbody->position().y;
    float deepest_m = 0.0f;  // how far the car's floor went below the ground under it
    float fastest = 0.0f;
    runWhile(60.0, [&] {
        const glm::vec3 position = car.rigidbody->position();
        const size_t here = nearest(position);
        // Steer at a point about 15 m ahead on the ideal line.
        const glm::vec3 target = path_[(here + 5) % path_.size()];
        const glm::vec3 forward = car.rigidbody->rotation() * glm::vec3(0, 0, 1);
        const float error = engine::math::signedAngle(glm::vec3(forward.x, 0, forward.z),
                                                      glm::vec3(target.x - position.x, 0, target.z - position.z),
                                                      glm::vec3(0, 1, 0));
        car.input.turn = std::clamp(error / 25.0f, -1.0f, 1.0f);
        car.input.acceleration_Raw = 1.0f;
        car.input.acceleration_Smoothed = 1.0f;
        if (car.input.timeOfLastRawAccelerationChange < 0) car.input.timeOfLastRawAccelerationChange = DrivingTime::Now();
        const long n = static_cast<long>(path_.size());
        long step = static_cast<long>(here) - static_cast<long>(previous);
        if (step > n / 2) step -= n;
        if (step < -n / 2) step += n;
        travelled_m += step * glm::distance(path_[here], path_[(here + 1) % path_.size()]);
        previous = here;
        // The grass beside the road lies lower; the depth counts from whatever ground is under the car.
        const auto ground = engine::Physics::raycast(position + glm::vec3(0, 3, 0), glm::vec3(0, -1, 0), 10.0f,
                                                     engine::Layers::bit(GameLayers::kDriveableGround));
        if (ground) deepest_m = std::max(deepest_m, ground.point.y - position.y);
        lowest = std::min(lowest, position.y);
        fastest = std::max(fastest, forwardSpeed(car));
        return drivingtest::DrivingFixture::finite(position);
    });
    EXPECT_TRUE(finite(car.rigidbody->position()));
    EXPECT_GT(lowest, -1.0f) << GetParam() << " fell through the ground";
    EXPECT_LT(deepest_m, 0.3f) << GetParam() << " sank into the road";
    // The oval is 491 m; a minute flat out covers well over two laps for every model.
    EXPECT_GT(travelled_m, 2.0 * 491.0) << GetParam() << " travelled " << travelled_m << " m, top " << fastest << " m/s";
    EXPECT_LE(fastest, car.specsOriginal.maxSpeedForward * 1.05f);
}

std::vector<std::string> models() {
    std::vector<std::string> names;
    for (const auto& info : VehicleDatabase::GetAllVehicleInformations()) names.push_back(info.vehicleInternalName);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Models, EveryCarLapsTheOval, ::testing::ValuesIn(models()),
                         [](const auto& info) { return info.param; });

}  // namespace
