// The tuning and geometry of every car model. Speeds in m/s, forces in newtons, masses in kg,
// angles in degrees, lengths in metres.
//
// The driving model pushes with 0.99 A (1 - 0.94 v / Vf) and pulls back above Vf, so a thrust
// A of 4 to 6 times the mass settles the top speed right at Vf; Vf stays below 50 m/s so that a
// boost (x 1.5) stays well inside what the 50 Hz step keeps stable. Lean springs integrate once
// per frame; their inertia stays above 60 so they settle without ringing.
#include <cmath>
#include <stdexcept>

#include "cargen/CarBodies.h"
#include "cargen/CarDesign.h"

namespace cargen {
namespace {

// The forces are given per kilogram, so a car can change its mass and keep its pace; tuning()
// multiplies them out. Steering and drift are the largest angles in degrees.
struct Drive {
    float topSpeed, reverseSpeed, mass, thrustPerKg, reversePerKg, brakePerKg;
    float steering, drift;
};
// For each axis the largest angle, the drive towards it and the inertia that slows it, first for
// leaning sideways and then forwards.
struct Lean {
    float sideMax, sideDrive, sideInertia, forwardMax, forwardDrive, forwardInertia;
};
// These are the values before scaling. tuning() multiplies them by 1.3 and 1.45, so {1.7, -3.9}
// ends up as about 2.21 up and 5.66 behind.
struct Camera {
    float vertical, horizontal;  // metres above and along the car (negative: behind)
};

// Builds the full record from the compact tables. The steering gains and the flipping factor start
// at 1 for every car, and difficultyDesigns() overwrites them afterwards for the opponents.
Specification_RawData tuning(const char* purpose, const Drive& d, bool levitating, const Camera& camera, const Lean& lean) {
    Specification_RawData s;
    s.purpose = purpose;
    s.maxSpeedForward = d.topSpeed;
    s.maxSpeedBackward = d.reverseSpeed;
    // Rounding keeps whole newtons in the assets. The saloon's 5.0 per kg at 1200 kg makes 6000 N
    // forward, and its 7.5 makes 9000 N of braking.
    s.maxAccelerationForceForward = std::round(d.thrustPerKg * d.mass);
    s.maxAccelerationForceBackward = std::round(d.reversePerKg * d.mass);
    s.maxBrakingForce = std::round(d.brakePerKg * d.mass);
    s.steeringInputInitialResponsiveness = 1.0f;
    s.steeringStrengthGeneral = 1.0f;
    s.steeringStrengthHighSpeed = 1.0f;
    s.mass = d.mass;
    s.maxSteeringAngle_DEG = d.steering;
    s.maxDriftAngle_DEG = d.drift;
    s.flippingTorqueFactor = 1.0f;
    s.levitating = levitating;
    // The table's offsets sit close behind each car; the race camera stands almost half as far again
    // back and a little higher, so the car fills about a fifth of the picture's width and the road
    // ahead stays in view above it.
    s.cameraOffsetVertical = camera.vertical * 1.3f;
    s.cameraOffsetHorizontal = camera.horizontal * 1.45f;
    s.visualLeanAngle_Side_Max = lean.sideMax;
    s.visualLeanAngle_Side_Activeness = lean.sideDrive;
    s.visualLeanAngle_Side_Inertia = lean.sideInertia;
    s.visualLeanAngle_Forward_Max = lean.forwardMax;
    s.visualLeanAngle_Forward_Activeness = lean.forwardDrive;
    s.visualLeanAngle_Forward_Inertia = lean.forwardInertia;
    return s;
}

// Spreads the two vectors over the separate fields of the record. The capsule has no height
// argument; only its sideways and lengthwise centres are set here.
ParamsCollider collider(float radius, float length, float centreX, float centreZ, glm::vec3 boxCentre, glm::vec3 boxSize) {
    ParamsCollider c;
    c.capsuleRadius = radius;
    c.capsuleLength = length;
    c.capsuleCenterX = centreX;
    c.capsuleCenterZ = centreZ;
    c.boxCenterX = boxCentre.x;
    c.boxCenterY = boxCentre.y;
    c.boxCenterZ = boxCentre.z;
    c.boxSizeX = boxSize.x;
    c.boxSizeY = boxSize.y;
    c.boxSizeZ = boxSize.z;
    return c;
}

// Fills the record by position, front before rear in each pair. The six arguments are all floats,
// so two swapped values still compile and only show in the finished car.
ParamsWheelPositions wheels(float radiusFront, float radiusRear, float zFront, float zRear, float xFront, float xRear) {
    return {radiusFront, radiusRear, zFront, zRear, xFront, xRear};
}

// Probes sit over the axles; the roof probes reach past the car's height when it lies on its roof.
ParamsGroundCheck probes(const ParamsWheelPositions& w, float width, float height, float length, float roof) {
    // The length goes in twice, while height and roof are separate. The saloon's call gives 1.5,
    // 1.3, -1.25, 0.5, 0.7, 0.7, 2.0, with the two axle positions taken from its wheels, so moving
    // an axle moves its probes too.
    return {width, w.zFront, w.zRear, height, length, length, roof};
}

// Menu ratings 0..10 from the tuning, so they always agree with how the car drives.
ShowroomSpecs showroom(const Specification_RawData& s, const char* description, float price) {
    // Multiplying by 100, rounding and dividing by 10 leaves one decimal: 46 m/s out of 50 gives
    // 9.2. Nothing clamps the result, so a tuning above one of the best values used below would
    // rate over 10.
    auto rating = [](double value, double best) { return static_cast<float>(std::round(value / best * 100.0) / 10.0); };
    ShowroomSpecs r;
    r.maxVelocity = rating(s.maxSpeedForward, 50.0);
    // Dividing by the mass turns the force back into thrust per kilogram, so a heavy car is not
    // rated quick for its large engine alone. The limousine's 10560 N over 2400 kg is 4.4, which
    // rates 7.3.
    r.accelleration = rating(s.maxAccelerationForceForward / s.mass, 6.0);
    r.handling = rating(s.maxSteeringAngle_DEG, 40.0);
    r.drift = rating(s.maxDriftAngle_DEG, 40.0);
    // The mass is shown in kilograms and is not turned into a rating.
    r.mass = s.mass;
    r.description = description;
    r.price = price;
    return r;
}

// Builds the rows one block at a time. The wheels come first in each block because the probes are
// derived from them. When a car is added, raise the reserved count with it, so that pointers to
// earlier rows stay valid.
std::vector<CarDesign> buildDesigns() {
    std::vector<CarDesign> all;
    all.reserve(9);  // add() hands out a pointer to the row it appended
    // Takes what every car has to state and derives the showroom ratings from the same tuning. The
    // wheel paints and the propeller flag keep their defaults unless the caller sets them through
    // the returned pointer.
    auto add = [&](AvailableVehicles model, Specification_RawData carTuning, ParamsCollider col, ParamsWheelPositions w,
                   ParamsGroundCheck g, WheelLook look, RearLights lights, const char* description, float price,
                   BodyRecipe body) {
        CarDesign d;
        d.model = model;
        d.specification = carTuning;
        d.collider = col;
        d.wheels = w;
        d.groundCheck = g;
        d.wheelLook = look;
        d.rearLights = lights;
        d.showroom = showroom(carTuning, description, price);
        d.body = body;
        all.push_back(d);
        // The pointer is to the stored row, not to the local d, so what the caller sets through it
        // lands in the list.
        return &all.back();
    };
    // Shared by the four cars that offer metal rims. For each name generateCar() writes an extra
    // wheel material, such as Silver_Wheels.
    const std::vector<std::string> metalRims{"Silver", "Gold"};

    {
        const auto w = wheels(0.33f, 0.33f, 1.3f, -1.25f, 0.75f, 0.75f);
        add(AvailableVehicles::KI_Car,
            tuning("plain saloon of the computer drivers", {32, 10, 1200, 5.0f, 3.4f, 7.5f, 30, 35}, false, {1.7f, -3.9f},
                   {4, 3, 80, 3, 5, 100}),
            collider(0.35f, 3.4f, 0.5f, 0.02f, {0, 0.8f, 0}, {1.6f, 0.8f, 3.9f}), w, probes(w, 1.5f, 0.5f, 0.7f, 2.0f),
            {true, 0.22f, 0.22f, 0.6f, 12}, {{0.6f, 0.66f, -1.975f}, {0.3f, 0.1f, 0.04f}},
            "The computer drivers' standard car: steady, predictable and not for sale.", 0, bodies::kiCar);
    }
    {
        const auto w = wheels(0.34f, 0.34f, 1.2f, -1.15f, 0.74f, 0.74f);
        add(AvailableVehicles::CompactRallyCar,
            tuning("nimble rally hatchback", {34, 11, 1050, 5.6f, 3.5f, 8.0f, 34, 38}, false, {1.7f, -3.9f},
                   {5, 3.5f, 70, 3.5f, 6, 90}),
            collider(0.36f, 3.2f, 0.5f, 0.03f, {0, 0.8f, 0}, {1.6f, 0.9f, 3.5f}), w, probes(w, 1.5f, 0.5f, 0.7f, 1.9f),
            {true, 0.26f, 0.26f, 0.62f, 12}, {{0.62f, 0.66f, -1.81f}, {0.26f, 0.12f, 0.04f}},
            "A nimble rally hatchback that loves tight corners and loose gravel. Every career starts here.", 0,
            bodies::compactRallyCar)
            ->wheelPaints = metalRims;
    }
    {
        // The axles are 4.2 m apart, against 2.55 m on the saloon, so the probes spread just as
        // far and the camera offset has to reach further back.
        const auto w = wheels(0.36f, 0.36f, 2.15f, -2.05f, 0.82f, 0.82f);
        add(AvailableVehicles::LuxuryLimousine,
            tuning("long heavy limousine, fast on the straights", {40, 10, 2400, 4.4f, 3.0f, 6.5f, 26, 28}, false,
                   {1.9f, -5.4f}, {3, 2.5f, 110, 2, 4, 130}),
            collider(0.37f, 5.6f, 0.55f, 0.05f, {0, 0.82f, 0}, {1.8f, 0.9f, 6.0f}), w, probes(w, 1.64f, 0.5f, 0.72f, 2.0f),
            {true, 0.24f, 0.24f, 0.66f, 12}, {{0.7f, 0.66f, -3.085f}, {0.3f, 0.1f, 0.04f}},
            "Long, heavy and very fast on the straights. Brake early and let it glide through the corners.", 1500,
            bodies::luxuryLimousine)
            ->wheelPaints = metalRims;
    }
    {
        // At 4.0 N per kg the bus sits at the lower end of the thrust range named at the top,
        // which makes 8800 N for its 2200 kg.
        const auto w = wheels(0.38f, 0.38f, 1.55f, -1.45f, 0.8f, 0.8f);
        add(AvailableVehicles::SmallBus,
            tuning("tall hippie bus, slow and wobbly", {28, 9, 2200, 4.0f, 3.0f, 6.0f, 28, 30}, false, {2.6f, -5.0f},
                   {8, 4.5f, 90, 5, 7, 110}),
            collider(0.4f, 4.2f, 0.55f, 0.05f, {0, 1.35f, 0}, {1.8f, 1.9f, 4.4f}), w, probes(w, 1.6f, 0.55f, 0.75f, 3.0f),
            {true, 0.24f, 0.24f, 0.5f, 12}, {{0.75f, 0.7f, -2.32f}, {0.12f, 0.3f, 0.04f}},
            "Slow to get going, tall and wobbly in the bends, and full of good vibes.", 800, bodies::smallBus);
    }
    {
        // A car that draws no wheels still needs this record: the probes take their axle positions
        // from it, and generateCar() writes it as an asset either way.
        const auto w = wheels(0.3f, 0.3f, 1.4f, -1.4f, 0.7f, 0.7f);
        CarDesign* d = add(AvailableVehicles::Airplane,
                           tuning("hovering airplane, the fastest thing on the track", {46, 12, 900, 5.2f, 3.0f, 7.0f, 30, 36},
                                  true, {2.2f, -5.6f}, {18, 13, 90, 6, 8, 90}),
                           collider(0.45f, 4.4f, 0.3f, -0.2f, {0, 1.0f, -0.2f}, {1.1f, 0.9f, 4.6f}), w,
                           probes(w, 1.4f, 0.5f, 0.8f, 2.4f), {false, 0, 0, 0, 0}, {{1.25f, 1.12f, -2.98f}, {0.1f, 0.08f, 0.04f}},
                           "Never quite takes off, but skims over sand and grass and outruns everything on the straights.",
                           9000, bodies::airplane);
        // Makes generateCar() write the separate propeller template; no other row sets it.
        d->hasPropellor = true;
    }
    {
        // Front and rear tyres share a radius but not a width, 0.34 against 0.38 m. The 6.0 N per
        // kg and the 40 degrees of drift each reach the best value of their rating, so both show
        // as 10.
        const auto w = wheels(0.45f, 0.45f, 1.2f, -1.15f, 0.85f, 0.85f);
        add(AvailableVehicles::DesertBuggy,
            tuning("light buggy on big tyres", {36, 12, 750, 6.0f, 3.5f, 8.5f, 38, 40}, false, {1.8f, -4.0f},
                   {6, 4, 65, 4, 6, 80}),
            collider(0.42f, 3.2f, 0.55f, 0.02f, {0, 0.95f, -0.1f}, {1.4f, 0.8f, 3.2f}), w, probes(w, 1.7f, 0.6f, 0.85f, 2.1f),
            {true, 0.34f, 0.38f, 0.5f, 12}, {{0.55f, 0.66f, -1.52f}, {0.14f, 0.08f, 0.04f}},
            "Light and twitchy on huge tyres, made for the dunes. Quick off the line and eager to slide.", 2500,
            bodies::desertBuggy)
            ->wheelPaints = metalRims;
    }
    {
        // The rear wheels are larger, 0.55 against 0.4 m. Both still stand on the ground, because
        // the combined model puts each wheel's centre one radius up.
        const auto w = wheels(0.4f, 0.55f, 1.45f, -1.3f, 0.72f, 0.82f);
        add(AvailableVehicles::SteampunkCar,
            tuning("steam car of brass and iron", {38, 10, 1800, 4.8f, 3.0f, 7.0f, 32, 34}, false, {2.2f, -4.6f},
                   {5, 3.5f, 100, 3, 5, 120}),
            collider(0.4f, 3.7f, 0.5f, 0.05f, {0, 1.15f, 0}, {1.5f, 1.2f, 3.9f}), w, probes(w, 1.5f, 0.55f, 0.8f, 2.6f),
            {true, 0.14f, 0.16f, 0.82f, 12}, {{0.6f, 0.9f, -1.92f}, {0.12f, 0.12f, 0.04f}},
            "Brass, steam and a surprising turn of speed. Keep the boiler hot and the chimney pointing up.", 4000,
            bodies::steampunkCar)
            ->wheelPaints = metalRims;
    }
    {
        // The small wheels are at the rear here. The tyres have 10 sides rather than 12, which
        // segmentsFor() reduces to 6, 5 and 4 for the combined models.
        const auto w = wheels(0.38f, 0.28f, 0.75f, -0.85f, 0.55f, 0.5f);
        add(AvailableVehicles::Forklift,
            tuning("heavy forklift steering with its rear wheels", {24, 14, 2900, 4.2f, 4.0f, 7.0f, 40, 25}, false,
                   {2.5f, -4.2f}, {3, 2, 120, 4, 5, 140}),
            collider(0.3f, 2.5f, 0.35f, -0.1f, {0, 1.0f, -0.15f}, {1.2f, 1.3f, 2.4f}), w, probes(w, 1.1f, 0.5f, 0.7f, 2.6f),
            {true, 0.28f, 0.22f, 0.45f, 10}, {{0.45f, 1.1f, -1.535f}, {0.12f, 0.1f, 0.04f}},
            "Slow, very heavy and it steers with its rear wheels. For true professionals only.", 600, bodies::forklift);
    }
    {
        // As with the airplane, the wheel record serves the probes while the wheel look is
        // switched off.
        const auto w = wheels(0.3f, 0.3f, 1.3f, -1.3f, 0.75f, 0.75f);
        add(AvailableVehicles::LevitatingCar,
            tuning("levitating car on four hover pads", {44, 12, 1300, 5.5f, 3.0f, 7.5f, 30, 38}, true, {1.8f, -4.4f},
                   {14, 11, 90, 5, 7, 90}),
            collider(0.36f, 3.8f, 0.5f, 0.0f, {0, 0.75f, 0}, {1.6f, 0.6f, 3.9f}), w, probes(w, 1.5f, 0.5f, 0.8f, 1.9f),
            {false, 0, 0, 0, 0}, {{0.6f, 0.62f, -1.875f}, {0.3f, 0.06f, 0.04f}},
            "Hovers on four glowing pads, shrugs off rough ground and drifts like a dream.", 12000,
            bodies::levitatingCar);
    }
    return all;
}

}  // namespace

// Twelve sides become 8, 6 and 4 from LOD0 to LOD2. The lower bounds of 6 and 5 keep parts with
// few sides recognisably round at the nearer levels.
int segmentsFor(Detail detail, int full) {
    switch (detail) {
        case Detail::Full: return full;
        // The multiplication has to come first: in whole numbers 2 / 3 is 0, and every part would
        // drop to the bound of 6.
        case Detail::LOD0: return std::max(6, full * 2 / 3);
        case Detail::LOD1: return std::max(5, full / 2);
        case Detail::LOD2: return 4;
    }
    // Reached only by a value outside the enum. With no default label above, a compiler can warn
    // when a new level has no case.
    throw std::logic_error("cargen: unknown detail level");
}

const std::vector<CarDesign>& carDesigns() {
    // Built on the first call and kept until the program ends, so references and pointers into the
    // list stay valid; generateCars() holds such a pointer while it builds a car.
    static const std::vector<CarDesign> designs = buildDesigns();
    return designs;
}

// Builds a new list on each call, in rising order of difficulty. The folder name decides where
// generateCars() puts the tuning.
std::vector<std::pair<std::string, Specification_RawData>> difficultyDesigns() {
    struct Level {
        const char* folder;
        const char* purpose;
        float topSpeed, thrustPerKg, brakePerKg, steeringGain, highSpeedGain;
    };
    // Every level drives the same car; the pace and the opponent steering gains rise level by level.
    const Level levels[] = {
        {"ki_specs_easy", "opponents, easy", 26, 4.5f, 7.0f, 0.8f, 0.8f},
        {"ki_specs_medium", "opponents, medium", 30, 5.0f, 7.5f, 1.0f, 1.0f},
        {"ki_specs_hard", "opponents, hard", 34, 5.4f, 8.0f, 1.15f, 1.2f},
        {"ki_specs_extreme", "opponents, extreme", 38, 5.7f, 8.5f, 1.3f, 1.4f},
        {"ki_specs_impossible", "opponents, impossible", 43, 6.0f, 9.0f, 1.5f, 1.6f},
    };
    std::vector<std::pair<std::string, Specification_RawData>> out;
    for (const auto& l : levels) {
        // The mass, reverse drive, steering and drift angles match the computer drivers' saloon.
        // Easy gets 4.5 x 1200 = 5400 N of thrust and impossible 7200 N. Camera and lean are left
        // at zero.
        Specification_RawData s = tuning(l.purpose, {l.topSpeed, 10, 1200, l.thrustPerKg, 3.4f, l.brakePerKg, 30, 35},
                                         false, {0, 0}, {0, 0, 0, 0, 0, 0});
        // These three lines must follow tuning(), which sets each of the fields to 1.
        s.steeringStrengthGeneral = l.steeringGain;
        s.steeringStrengthHighSpeed = l.highSpeedGain;
        s.flippingTorqueFactor = 0.0f;
        out.emplace_back(l.folder, s);
    }
    return out;
}

}  // namespace cargen
