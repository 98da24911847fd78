// The slide after a long jump: a car that lands with its heading off its ground velocity yaws
// toward that velocity, braking, until it has realigned or slowed down.
#include <algorithm>
#include <cmath>

#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleInput.h"
#include "vehicles/VehiclePhysicsState.h"
#include "vehicles/VehicleTools.h"

namespace {

// regain - lose > W(300): longer in the air than 300 ms of game time (always at time scale 0).
bool airborneLongEnough(int64_t lost_ms, int64_t regained_ms) {
    const auto w = DrivingTime::W(300);
    return !w || regained_ms - lost_ms > *w;
}

}  // namespace

bool VehicleTools::CheckForSlideAfterLanding(glm::vec3& totalForce, glm::vec3& totalTorque,
                                             VehiclePhysicsState& physicsState, const engine::RigidBody& rigidbody,
                                             VehicleInput& input, float downforce) {
    auto& s = physicsState;
    if (s.newlyRegainingWheelGroundContact && s.timeOfLosingWheelGroundContact != -1 &&
        airborneLongEnough(s.timeOfLosingWheelGroundContact, s.timeOfRegainingWheelGroundContact) &&
        glm::dot(s.velocity_meanRecent, s.velocity_meanRecent) > 5.0f)
        s.slidingAfterLanding = true;
    if (!s.slidingAfterLanding) return false;
    if (s.velocity_TotalMagnitude < 2.0f) {
        s.slidingAfterLanding = false;
        return false;
    }
    const glm::vec3 forward = DrivingMath::Forward(rigidbody);
    const float h = std::clamp(DrivingMath::Theta(DrivingMath::Flat(s.velocity_meanRecent_onGround),
                                                  DrivingMath::Flat(forward), DrivingMath::kWorldUp) *
                                   0.65f * 0.0111f,
                               -2.0f, 2.0f);
    // Steering with the slide lets it go on longer before it counts as realigned.
    const float turn = input.turn;
    float threshold = 0.12f;
    if ((h > 0.0f && turn > 0.3f) || (h < 0.0f && turn < -0.3f)) threshold = 0.12f + 0.22f * (std::fabs(turn) - 0.3f);
    if (std::fabs(h) < threshold) {
        input.turn *= 0.1f;
        s.slidingAfterLanding = false;
        return false;
    }
    const float m = rigidbody.mass();
    totalForce = -DrivingMath::DirectionOrZero(rigidbody.velocity()) * 0.55f * m *
                 (DrivingMath::Gravity() + 0.1f * downforce);
    totalTorque = s.up_local * rigidbody.inertiaTensor().y * (-40.0f * h - 6.0f * s.angularVelocity_local.y);
    return true;
}
