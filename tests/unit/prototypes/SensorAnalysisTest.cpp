// The rule-based driver's wall radar and ideal-line analysis on small fixtures: the 44 rays, the
// aversion of one ray, the desires from sets of rays, and the distance and heading to a line.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/BezierSpline.h"
#include "prototypes/KI_IdealLine.h"
#include "prototypes/SensorAnalyser.h"
#include "prototypes/Sensor_Tools.h"
#include "unit/core/IdealLineTestSupport.h"

namespace {

SensorRaycastResult ray(float angle, float distance, glm::vec3 normal = {0, 0, -1}) {
    engine::RaycastHit hit;
    hit.hit = true;
    hit.distance = distance;
    hit.normal = normal;
    return SensorRaycastResult(true, angle, hit, 0.0f);
}

TEST(SensorAnalyser, FortyFourRaysAtTheSectorMiddlesTheBackOneShorter) {
    std::set<float> angles;
    for (int key = -21; key <= 22; ++key) {
        SCOPED_TRACE(key);
        const glm::vec3 d = SensorAnalyser::RayDirection(key);
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
        const float a = glm::radians(SensorAnalyser::SectorAngle(key));
        EXPECT_NEAR(d.x, std::sin(a), 1e-5f);
        EXPECT_NEAR(d.z, std::cos(a), 1e-5f);
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_EQ(SensorAnalyser::RayLength(key), key == 22 ? 50.0f : 200.0f);
        angles.insert(SensorAnalyser::SectorAngle(key));
    }
    EXPECT_EQ(angles.size(), 44u);
    EXPECT_EQ(SensorAnalyser::SectorAngle(-4), -26.0f);
    EXPECT_EQ(SensorAnalyser::SectorAngle(20), 154.0f);
    EXPECT_EQ(SensorAnalyser::SectorAngle(21), 168.0f);
    EXPECT_EQ(SensorAnalyser::SectorAngle(-21), -168.0f);
}

TEST(SensorTools, AversionTable) {
    const glm::vec3 forward(0, 0, 1);
    EXPECT_EQ(Sensor_Tools::CalcAversion_Wall(SensorRaycastResult(), forward, 10.0f), 0.0f) << "no hit";
    // Under 5 m and at exactly 4 m the distance factor is 1 (no logarithm of zero).
    const float near = Sensor_Tools::CalcAversion_Wall(ray(0, 2.0f), forward, 10.0f);
    EXPECT_FLOAT_EQ(Sensor_Tools::CalcAversion_Wall(ray(0, 4.0f), forward, 10.0f), near);
    EXPECT_FLOAT_EQ(Sensor_Tools::CalcAversion_Wall(ray(0, 4.999f), forward, 10.0f), near);
    EXPECT_TRUE(std::isfinite(near));
    // The log branch: a = 1 - 0.18 ln(d - 4).
    const float far = Sensor_Tools::CalcAversion_Wall(ray(0, 24.0f), forward, 10.0f);
    const float a = 1.0f - 0.18f * std::log(20.0f);
    const float ratio = Sensor_Tools::More(a, 2.0f) / Sensor_Tools::More(1.0f, 2.0f);
    EXPECT_NEAR(far / near, ratio, 1e-4f);
    // The angle factor: a wall straight across the path (normal against forward) counts most,
    // a wall the car runs along counts nothing.
    EXPECT_GT(near, Sensor_Tools::CalcAversion_Wall(ray(0, 2.0f, {1, 0, -1}), forward, 10.0f));
    EXPECT_EQ(Sensor_Tools::CalcAversion_Wall(ray(0, 2.0f, {0, 0, 1}), forward, 10.0f), 0.0f);
    // And the ray's own angle: behind the side the factor b is 0.
    EXPECT_EQ(Sensor_Tools::CalcAversion_Wall(ray(150, 2.0f), forward, 10.0f), 0.0f);
    EXPECT_LE(Sensor_Tools::CalcAversion_Wall(ray(0, 0.1f), forward, 200.0f), 5.0f);
    EXPECT_FLOAT_EQ(Sensor_Tools::More(-1.0f, 2.0f), -3.0f);
}

// A radar whose rays all miss, with walls put in by key.
SensorAnalyser radar(const std::map<int, float>& wallsByKey) {
    SensorAnalyser analyser;
    for (int key = -21; key <= 22; ++key) {
        SensorRaycastResult r;
        r.angle = SensorAnalyser::SectorAngle(key);
        if (auto it = wallsByKey.find(key); it != wallsByKey.end()) {
            r = ray(r.angle, it->second);
            r.aversion = Sensor_Tools::CalcAversion_Wall(r, {0, 0, 1}, 0.0f);
        }
        analyser.raycasts_Wall[key] = r;
    }
    return analyser;
}

TEST(SensorAnalyser, DesiresFromRayFixtures) {
    SensorAnalyser open = radar({});
    for (int frame = 0; frame < 30; ++frame) open.Calc_DesireWalls2();
    EXPECT_EQ(open.desire_Radar_Wall_Stuck, 0.0f) << "open space is not a wall at 0 m";
    EXPECT_EQ(open.desire_MyBackToWall, 0.0f);
    EXPECT_EQ(open.desire_Radar_Wall_Turn, 0.0f);
    EXPECT_NEAR(open.desire_Radar_Wall_Drift, 0.39f, 0.01f) << "drift and brake do not depend on hits";
    EXPECT_EQ(open.desire_Radar_Wall_Brake, open.desire_Radar_Wall_Drift);

    SensorAnalyser ahead = radar({{0, 2.0f}, {-1, 2.0f}, {1, 2.0f}, {-2, 2.1f}, {2, 2.1f}});
    ahead.Calc_DesireWalls2();
    EXPECT_GT(ahead.desire_Radar_Wall_Stuck, 0.05f);
    EXPECT_LT(ahead.desire_MyBackToWall, 0.15f);

    std::map<int, float> boxedIn{{0, 2.0f}, {-1, 2.0f}, {1, 2.0f}, {22, 0.5f}};
    for (int key = 16; key <= 21; ++key) boxedIn[key] = boxedIn[-key] = 0.5f;
    SensorAnalyser behind = radar(boxedIn);
    for (int frame = 0; frame < 3; ++frame) behind.Calc_DesireWalls2();
    EXPECT_GT(behind.desire_Radar_Wall_Stuck, 0.05f);
    EXPECT_GT(behind.desire_MyBackToWall, 0.15f) << "a wall behind cancels the stuck entry";

    // A wall on the right turns the car left (negative), and the other way round.
    SensorAnalyser right = radar({{4, 3.0f}, {5, 3.0f}, {6, 3.0f}, {7, 3.0f}});
    right.Calc_DesireWalls2();
    EXPECT_LT(right.desire_Radar_Wall_Turn, 0.0f);
    SensorAnalyser left = radar({{-4, 3.0f}, {-5, 3.0f}, {-6, 3.0f}, {-7, 3.0f}});
    left.Calc_DesireWalls2();
    EXPECT_GT(left.desire_Radar_Wall_Turn, 0.0f);
}

TEST(KIIdealLine, DistanceAndHeadingToTheLine) {
    // A straight segment along +z from the origin.
    const auto curve = idealline_test::build(idealline_test::squareKnots(100.0f));
    const BezierSpline& s = *curve->Splines().front();
    const glm::vec3 tangent = BezierSpline::EstimateNormal(0.5f, s);
    const glm::vec3 onLine = BezierSpline::GetPointAtInterpolationValue(0.5f, s);
    EXPECT_NEAR(tangent.z, 1.0f, 1e-4f);
    EXPECT_NEAR(KI_IdealLine::CalculateDesire_Distance(s, 0.5f, tangent, onLine, 40.0f), 0.0f, 1e-5f);
    // Right of the line's direction (+x when heading +z) is negative; 18 m out is the full value.
    EXPECT_NEAR(KI_IdealLine::CalculateDesire_Distance(s, 0.5f, tangent, onLine + glm::vec3(18, 0, 0), 40.0f), -1.0f, 1e-4f);
    EXPECT_NEAR(KI_IdealLine::CalculateDesire_Distance(s, 0.5f, tangent, onLine + glm::vec3(-18, 3, 0), 40.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(KI_IdealLine::CalculateDesire_Distance(s, 0.5f, tangent, onLine + glm::vec3(9, 0, 0), 40.0f), -0.5f, 1e-4f);
    EXPECT_EQ(KI_IdealLine::CalculateDesire_Distance(s, 0.5f, tangent, onLine + glm::vec3(60, 0, 0), 40.0f), -1.0f);

    EXPECT_NEAR(KI_IdealLine::CalculateDesire_Normals({0, 0, 5}, tangent), 0.0f, 1e-3f);
    // The line heads to the car's left when the car points right of it: negative.
    EXPECT_NEAR(KI_IdealLine::CalculateDesire_Normals({1, 0, 1}, tangent), -0.5f, 1e-3f);
    EXPECT_NEAR(KI_IdealLine::CalculateDesire_Normals({-1, 0, 1}, tangent), 0.5f, 1e-3f);
    EXPECT_EQ(KI_IdealLine::CalculateDesire_Normals({0, 0, 0}, tangent), 0.0f);
    EXPECT_EQ(KI_IdealLine::CalculateDesire_Curvature(s, 0.5f), 0.0f) << "a straight does not bend";
}

}  // namespace
