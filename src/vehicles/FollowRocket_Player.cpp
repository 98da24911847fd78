/*
 * Flies the rocket in physics steps: simulate, test for a hit, send the pose, and after an
 * explosion only drift. Simulate chooses a target point on the ideal line, senses ground and roof,
 * picks the phase and from it a planned velocity, then pulls the body towards the planned position
 * by force. Planned position, vertical speed, planned velocity vector and last direction carry
 * over between steps, so the numbered parts depend on their order. A hit, the end of the lifetime,
 * a lost shooter and the crash detector all end in Explode, which acts once.
 */
#include "vehicles/FollowRocket_Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "core/GameLayers.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/Rocket_Following_Data.h"
#include "vehicles/CrashDetector.h"
#include "vehicles/Vehicle.h"

namespace {

using engine::math::clamp01;
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kMaxTurn_degPerS = 100.0f;
constexpr float kHitRadiusSqr = 16.0f;        // 4 m
constexpr float kAttackDistanceSqr = 900.0f;  // D below this: attack
constexpr float kMaxNeighbourSqrDistance = 2000.0f;

// The two numbers of "<participant>_<instance>"; zeros for any other shape.
void idNumbers(const std::string& id, int32_t& participant, int32_t& instance) {
    participant = instance = 0;
    const auto cut = id.find('_');
    if (cut == std::string::npos) return;
    // from_chars leaves its target alone when it finds no number, so the zero stays; "12_3" gives
    // 12 and 3.
    std::from_chars(id.data(), id.data() + cut, participant);
    std::from_chars(id.data() + cut + 1, id.data() + id.size(), instance);
}

// The share of a gap closed in one step, with rate given per 1/60 s: 0.02 s at rate 0.2 gives
// 0.24.
float k(float dt, float rate) { return clamp01(dt * 60.0f * rate); }

glm::vec3 unitOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    // Dividing by a length of zero would put NaN into the planned velocity and from there into the
    // body.
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

float horizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The slerp of one step toward `wanted`, then at most 100 degrees per second of turn.
glm::quat turnToward(const glm::quat& current, const glm::quat& wanted, float dt) {
    const glm::quat eased = engine::math::slerpClamped(current, wanted, dt * 60.0f * 0.4f);
    // Below roughly 0.16 degrees of turn the limit is pointless. The absolute value is used
    // because q and -q are the same rotation.
    if (std::fabs(glm::dot(current, eased)) > 0.999999f) return eased;
    // 2 degrees at most for a 0.02 s step.
    return engine::math::rotateTowards(current, eased, kMaxTurn_degPerS * dt);
}

glm::vec3 carObjectPosition(const Vehicle& car) { return car.object().transform().position(); }

}  // namespace

float FollowRocket_Player::GroundDistance(const glm::vec3& point) {
    // Starting 50 m up finds the ground even when the point lies below it: a hit after 47 m gives
    // -3. With no ground in reach the result is 100.
    const auto hit = engine::Physics::raycast(point + kUp * 50.0f, -kUp, 150.0f,
                                              engine::Layers::bit(GameLayers::kDriveableGround),
                                              engine::TriggerQuery::Ignore);
    return hit ? hit.distance - 50.0f : 100.0f;
}

float FollowRocket_Player::RoofDistance(const glm::vec3& point) {
    const auto hit = engine::Physics::raycast(
        point + kUp * 0.6f, kUp, 20.0f,
        engine::Layers::bit(GameLayers::kWallPhysical) | engine::Layers::bit(GameLayers::kDriveableGround),
        engine::TriggerQuery::Ignore);
    // The ray starts 0.6 m up, so that is added back; 10000 for no hit reads as open sky in the
    // roof tests.
    return hit ? hit.distance + 0.6f : 10000.0f;
}

void FollowRocket_Player::Initialise() {
    timeOfBirth = engine::Clock::Now();
    int32_t participant = 0, instance = 0;
    idNumbers(ID, participant, instance);
    // Shifts the sensing rounds, so rockets whose sums differ modulo 3 cast their rays on
    // different steps.
    physicsSeed = participant + instance;
    // IDs are kept instead of pointers and looked up again in each hit test, so an opponent who
    // has left is simply skipped.
    possibleVictims.clear();
    const Vehicle* shooter = Sender();
    const RaceController* controller = Controller();
    const Race* race = controller != nullptr ? controller->currentRace() : nullptr;
    if (race != nullptr && shooter != nullptr && shooter->raceParticipant != nullptr)
        for (const RaceParticipant* opponent : race->FindAllOpponentsTo(*shooter->raceParticipant))
            possibleVictims.push_back(opponent->ID);
    // From here on the detector can set this rocket off; until it has the reference it ignores
    // contacts.
    if (engine::RigidBody* body = Body())
        if (auto* detector = body->object().getComponent<CrashDetector>()) detector->rocket = this;
    engine::Log::info("rocket {} launched", ID);
}

void FollowRocket_Player::RunFixedUpdate() {
    const float dt = engine().time().fixedDeltaTime();
    if (useAfterExplosionDynamics) {
        DriftAfterExplosion(dt, true);
        return;
    }
    if (alreadyExploded) return;
    // A shooter that left the race takes its rocket with it.
    if (SenderLost()) {
        Explode(nullptr);
        return;
    }
    // Without an aim (none given, or it left the race) the rocket flies on as it is.
    if (Aim() != nullptr && Body() != nullptr) Simulate(dt);
    // Runs without an aim too, so hits and the lifetime still end such a rocket.
    HitTest();
    if (!alreadyExploded) SendPose();
}

glm::vec3 FollowRocket_Player::TargetPointOnIdealLine(const glm::vec3& rocketPosition, const glm::vec3& aimPosition) {
    const Vehicle* shooter = Sender();
    const RaceController* controller = Controller();
    const Race* race = controller != nullptr ? controller->currentRace() : nullptr;
    if (race == nullptr || shooter == nullptr || shooter->raceParticipant == nullptr) return aimPosition;
    // The line is the one the shooter is on now, not the target's.
    const auto it = race->bezierCurves.find(shooter->raceParticipant->currentBezierCurveOption);
    if (it == race->bezierCurves.end() || !it->second || it->second->Splines().empty()) return aimPosition;
    const BezierCurve& line = *it->second;

    BezierSpline* found = nullptr;
    if (currentBezierSpline != nullptr) {
        // The segment of this line with the same index: the shooter may have changed lines.
        BezierSpline* start = line.Splines()[static_cast<size_t>(currentBezierSpline->Index) % line.Splines().size()].get();
        const auto near = line.FindClosestSpline_ByLookingNextToCurrentSpline(rocketPosition, start);
        // Beyond about 45 m (the root of 2000) the neighbour search is taken to have lost its
        // place, and all segments are searched instead.
        if (near && near->spline != nullptr && near->sqrDistance <= kMaxNeighbourSqrDistance) found = near->spline;
    }
    if (found == nullptr) found = line.FindClosestSpline_ByCheckingAllSplines(rocketPosition);
    if (found == nullptr) return aimPosition;
    // Kept as the starting point of the next step's neighbour search.
    currentBezierSpline = found;
    currentBezierInterpolation = found->EstimateInterpolationValue(rocketPosition);

    RaceProgress progress(nullptr, 1, found->Index, currentBezierInterpolation);
    // Aims 0.3 further along than the rocket's own nearest point, so it is led forward and not
    // back onto the line.
    progress.Add(0, 0, 0.3f, line);
    const auto count = static_cast<int32_t>(line.Splines().size());
    // The double modulo also wraps negative numbers: with 10 segments, -1 becomes 9 and 10 becomes
    // 0.
    const int32_t segment = ((progress.segment % count) + count) % count;
    return BezierSpline::GetPointAtInterpolationValue(progress.interpolationValueAtSegment,
                                                      *line.Splines()[static_cast<size_t>(segment)]);
}

void FollowRocket_Player::Simulate(float dt) {
    engine::RigidBody& body = *Body();
    const Vehicle* shooter = Sender();
    const Vehicle* target = Aim();
    const glm::vec3 rocket = body.position();
    const glm::vec3 targetPosition = target->GetRigidbodyPosition();
    const glm::quat shooterRotation = shooter->GetRigidbodyRotation();
    const glm::vec3 shooterForward = engine::math::forwardOf(shooterRotation);
    const glm::quat targetRotation = target->GetRigidbodyRotation();

    // 1. Target point on the ideal line.
    const glm::vec3 T = TargetPointOnIdealLine(rocket, targetPosition);
    // 2. Speeds.
    const float S = shooter->GetForwardSpeed() + 20.0f;
    const float A = std::fabs(target->GetForwardSpeed());
    // 3. The first step starts the rocket along the shooter's heading.
    if (isFirstPhysicsStep) body.setVelocity(shooterForward * S);
    // 4. Sensing, spread over the steps by the seed.
    if (isFirstPhysicsStep || (engine().time().fixedStepCount + physicsSeed) % 3 == 0) {
        // Where the rocket will be in 0.2 s, 10 m ahead at 50 m/s. On the first step this relies
        // on the launch velocity set just above.
        const glm::vec3 ahead = rocket + body.velocity() * 0.2f;
        // The steps between two rounds go on using these stored distances.
        heightOverGround = GroundDistance(rocket);
        heightOverGround2 = GroundDistance(ahead);
        roofDistance = RoofDistance(rocket);
        roofDistance2 = RoofDistance(ahead);
        ++sensingRounds;
    }
    // 5. Target distance in the shooter's frame.
    const glm::vec3 offset = glm::inverse(shooterRotation) * (targetPosition - rocket);
    // Sideways distance counts only 0.4 and height not at all: 20 m ahead and 30 m aside give 400
    // + 144 = 544, close enough to attack.
    const float D = offset.z * offset.z + (0.4f * offset.x) * (0.4f * offset.x);
    // The highest reading is kept, so sinking again, or ground rising underneath, does not undo
    // the climb that ends the launch.
    maxHeightReached = std::max(maxHeightReached, heightOverGround);
    // 6. Phases.
    if (step == LAUNCH && (maxHeightReached > 5.0f || GameAge_ms() > 1000)) step = CRUISE;
    // A rocket that has just left LAUNCH can go on to ATTACK in the same step. CRUISE and ATTACK
    // swap freely, but nothing leads back to LAUNCH.
    if (step == CRUISE && D < kAttackDistanceSqr) step = ATTACK;
    else if (step == ATTACK && D >= kAttackDistanceSqr) step = CRUISE;

    // 7. Vertical speed.
    const float horizontalToTarget = horizontalDistance(rocket, targetPosition);
    const bool roomAbove = roofDistance >= 5.0f && roofDistance2 >= 5.0f;
    // The nearer ground of the two probes counts, so the climb begins before a rise is reached.
    const float g = std::min(heightOverGround, heightOverGround2);
    const float r = std::min(roofDistance, roofDistance2);
    float& v = verticalSpeed;
    float a = 0.0f;
    if (roomAbove) {
        // Attack height over ground: 1.8 m within 10 m of the target, 2.8 m at 25 m, 3.8 m from 40
        // m on.
        const float h = 1.8f + 2.0f * clamp01((horizontalToTarget - 10.0f) / 30.0f);
        switch (step) {
            // A damped spring towards 6 m, above the 5 m that ends this phase. Upward pushes are
            // strengthened in all phases, as hitting the ground is the nearer danger.
            case LAUNCH: a = -60.0f * (g - 6.0f) - 8.0f * v; if (a > 0.0f) a *= 1.4f; break;
            // At 4 m with v = 0 this gives 150, then 375, which the limit below cuts to 200.
            case CRUISE: a = -150.0f * (g - 5.0f) - 20.0f * v; if (a > 0.0f) a *= 2.5f; break;
            default: a = -150.0f * (g - h) - 20.0f * v; if (a > 0.0f) a *= 2.5f; break;
        }
    } else {
        // Under a low roof any climb stops at once, and the spring then works on the roof
        // distance: 3 m gives -240, limited to -80.
        if (v > 0.0f) v = 0.0f;
        a = 120.0f * (r - 5.0f) - 40.0f * v;
    }
    switch (step) {
        case LAUNCH:
            a = std::clamp(a, -80.0f, 300.0f);
            // The second a * dt lies outside the clamp, so v can pass 40 by up to 6 m/s at a 0.02
            // s step.
            v = std::clamp(v + a * dt, -7.0f, 40.0f) + a * dt;
            break;
        case CRUISE:
            a = std::clamp(a, -80.0f, 200.0f);
            v = std::clamp(v + a * dt, -10.0f, 30.0f);
            break;
        default:
            a = std::clamp(a, -80.0f, 200.0f);
            v = std::clamp(v + a * dt, -10.0f, 30.0f) + a * dt;
            break;
    }

    // 8. Planned velocity.
    glm::vec3& P = plannedRocketSpeedVector;
    glm::vec3 Q(0.0f);
    if (step == LAUNCH) {
        plannedSpeed = S;
        P += (shooterForward * S + kUp * v - P) * k(dt, 0.2f);
        // The first step bypasses the easing, which would start the rocket with only part of its
        // launch speed.
        velocity = isFirstPhysicsStep ? shooterForward * S : P;
    } else if (step == CRUISE) {
        plannedSpeed += (1.2f * A + 22.0f - plannedSpeed) * k(dt, 0.05f);
        // The floor matters behind slow cars: A = 20 asks for 46 and gets 55.
        plannedSpeed = std::max(plannedSpeed, 55.0f);
        P += (unitOrZero(T - rocket) * plannedSpeed - P) * k(dt, 0.05f);
        // Height is left entirely to the vertical speed; P only steers across the ground.
        velocity = glm::vec3(P.x, v, P.z);
    } else {
        const float c = std::clamp(target->GetForwardSpeed() / 40.0f, -1.0f, 1.0f);
        // Aims 1.5 m up the car's own axis and up to 1.5 m in its direction of travel, the full
        // lead from 40 m/s on, or behind it when reversing.
        Q = targetPosition + 1.5f * c * engine::math::forwardOf(targetRotation) + 1.5f * engine::math::upOf(targetRotation);
        plannedSpeed += (1.1f * A + 25.0f - plannedSpeed) * k(dt, 0.05f);
        plannedSpeed = std::max(plannedSpeed, 35.0f);
        const glm::vec3 wanted = unitOrZero(Q - pos) * plannedSpeed;
        // Sideways corrections are slow (0.024 per 0.02 s step) and vertical ones quick (0.36), so
        // a car can still dodge by steering.
        P.x += (wanted.x - P.x) * k(dt, 0.02f);
        P.z += (wanted.z - P.z) * k(dt, 0.02f);
        P.y += (wanted.y - P.y) * k(dt, 0.3f);
        const glm::quat own = body.rotation();
        glm::vec3 local = glm::inverse(own) * P;
        // In the body's own frame the forward part stays at 25 m/s or more, so the rocket cannot
        // stall or fly backwards when the target is beside or behind it.
        local.z = std::max(local.z, 25.0f);
        P = own * local;
        // Height holding fades between 13 m and 3 m from the target, half of it at 8 m, so that it
        // does not keep the rocket from diving onto the car.
        velocity = P + kUp * v * clamp01((horizontalToTarget - 3.0f) / 10.0f);
    }

    // 9. The pull of the planned position on the body.
    static constexpr float kP[3] = {120.0f, 440.0f, 640.0f};
    static constexpr float kD[3] = {-40.0f, -60.0f, -80.0f};
    // The plan moves on by itself and is not reset to the body; the gap between them is what
    // creates the force.
    pos += velocity * dt;
    const glm::vec3 e = pos - body.position();
    // Damping acts on the difference to the planned velocity, so it does not brake a body that
    // flies as planned.
    body.addForce(e * kP[step] + (body.velocity() - velocity) * kD[step]);

    // 10. Orientation.
    const glm::quat current = body.rotation();
    glm::quat wanted = shooterRotation;
    if (step == CRUISE) {
        // Points the nose up below 5 m and down above it, easing by 2 % per 0.02 s step.
        lastDirection += (glm::vec3(T.x - rocket.x, 5.0f - heightOverGround, T.z - rocket.z) - lastDirection) * clamp01(dt);
        wanted = engine::math::lookRotation(lastDirection, kUp);
    } else if (step == ATTACK) {
        lastDirection += (Q - rocket - lastDirection) * clamp01(dt);
        wanted = engine::math::lookRotation(lastDirection, kUp);
    }
    rot = turnToward(current, wanted, dt);
    body.setRotation(rot);
    // Keeps the direction current during the launch, so CRUISE starts easing from the real
    // heading.
    if (step == LAUNCH) lastDirection = engine::math::forwardOf(rot);
    // 11.
    isFirstPhysicsStep = false;
}

void FollowRocket_Player::HitTest() {
    const RaceController* controller = Controller();
    const Race* race = controller != nullptr ? controller->currentRace() : nullptr;
    if (race != nullptr) {
        // Measured from the rocket the player sees, which follows the body with a small lag.
        const glm::vec3 visible = transform().position();
        for (int32_t id : possibleVictims) {
            const RaceParticipant* participant = race->GetParticipantForID(id);
            auto* car = participant != nullptr ? dynamic_cast<Vehicle*>(participant->vehicle.get()) : nullptr;
            if (car == nullptr) continue;
            glm::vec3 d = carObjectPosition(*car) + kUp * 0.8f - visible;
            // Halving the height doubles the vertical reach to 8 m: a rocket 6 m above the point
            // counts as 3 m away.
            d.y *= 0.5f;
            if (glm::dot(d, d) < kHitRadiusSqr) {
                Explode(car);
                return;
            }
        }
    }
    // Reached with no race as well, so the lifetime holds in any case.
    if (GameAge_ms() > lifeTime) Explode(nullptr);
}

void FollowRocket_Player::Explode(Vehicle* victim) {
    if (alreadyExploded) return;
    const glm::vec3 at = transform().position();
    engine::Log::info("rocket {} exploded at {:.1f} {:.1f} {:.1f}: {}", ID, at.x, at.y, at.z, victim ? "hit" : "miss");
    // With a victim the burst drifts along with the car; without one it stays in place.
    ShowExplosion(victim != nullptr ? victim->physicsState.velocity_meanRecent : glm::vec3(0.0f));
    // Called after ShowExplosion has set alreadyExploded, so a call coming back to Explode from
    // here returns at once.
    if (RaceController* controller = Controller()) controller->ExplodeRocket_AsActor(*this, victim);
}

void FollowRocket_Player::SendPose() {
    RaceController* controller = Controller();
    const Vehicle* shooter = Sender();
    engine::RigidBody* body = Body();
    if (controller == nullptr || shooter == nullptr || shooter->raceParticipant == nullptr || body == nullptr) return;
    const auto purpose = shooter->raceParticipant->purpose;
    // Other kinds of participant have no second phone to inform.
    if (purpose != RaceParticipantPurpose::PLAYER_MULTI && purpose != RaceParticipantPurpose::PLAYER_MULTI_FAKE_SENDING)
        return;
    int32_t participant = 0, instance = 0;
    idNumbers(ID, participant, instance);
    // The number rises only for records really built, and the receiving copy uses it to drop old
    // ones. The position is the body's, the velocity the planned one.
    const MessageStructs::Rocket_Following_Data record(engine::Clock::Now(), msgNr++, raceID, participant, instance,
                                                       body->position(), body->rotation(), velocity, acceleration);
    if (purpose == RaceParticipantPurpose::PLAYER_MULTI)
        Connectivity::BluetoothConnector::Instance().sendMessage(MessageStructs::Keys::ROCKET_FOLLOWING_DATA, record);
    else
        controller->SendRocketInfoToEnemyOnSameDevice(record, engine().random().range(50, 300));
}
