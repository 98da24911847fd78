// Race sensors reach across the ground beside the road: a car that crosses a sensor's line off the
// road must still be counted (otherwise its lap is thrown away and it never finishes), yet no sensor
// may reach another part of the lap, where it would count cars that are somewhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "trackgen/DrivingLines.h"
#include "trackgen/RoadModel.h"
#include "trackgen/SensorSpan.h"
#include "trackgen/Terrain.h"
#include "trackgen/TrackGenerator.h"
#include "unit/tools/trackgen/TrackgenTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// One sensor as the game loads it: a yawed box trigger.
struct Sensor {
    glm::vec3 position{0.0f};
    double yaw = 0.0;  // radians, from +z toward +x
    glm::vec3 size{0.0f};
    glm::vec3 centre{0.0f};

    glm::vec3 local(const glm::vec3& p) const {
        const glm::vec3 d = p - position;
        return {static_cast<float>(d.x * std::cos(yaw) - d.z * std::sin(yaw)), d.y,
                static_cast<float>(d.x * std::sin(yaw) + d.z * std::cos(yaw))};
    }
    bool contains(const glm::vec3& p) const {
        const glm::vec3 l = local(p) - centre;
        return std::abs(l.x) <= size.x * 0.5f && std::abs(l.y) <= size.y * 0.5f && std::abs(l.z) <= size.z * 0.5f;
    }
    glm::vec3 worldAtLateral(float x) const {
        return position + glm::vec3(static_cast<float>(x * std::cos(yaw)), 0.0f, static_cast<float>(-x * std::sin(yaw)));
    }
};

glm::vec3 vec3(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

std::vector<Sensor> sensorsOf(const trackgen::GeneratedFiles& files, const std::string& scene, int direction) {
    const auto root = nlohmann::json::parse(
        files.at("Maps/" + scene + "/CheckpointsAndStartpositions_Direction" + std::to_string(direction) + ".template.json"));
    std::vector<Sensor> out;
    for (const auto& group : root["children"]) {
        if (group["name"] != "Checkpoints") continue;
        for (const auto& node : group["children"]) {
            Sensor s;
            s.position = vec3(node["position"]);
            s.yaw = node["euler"][1].get<double>() * kPi / 180.0;
            for (const auto& c : node["components"])
                if (c["type"] == "BoxCollider") {
                    s.size = vec3(c["size"]);
                    s.centre = vec3(c["center"]);
                }
            out.push_back(s);
        }
    }
    return out;
}

TEST(SensorSpan, SensorsCoverTheGroundBesideTheRoadButNoOtherPartOfTheLap) {
    for (const auto& file : trackgen_test::designFiles()) {
        const auto design = trackgen::TrackDesign::load(file);
        const trackgen::RoadModel road(design);
        const trackgen::Terrain terrain(road);
        const auto files = trackgen::generateTrack(design);
        for (int direction = 0; direction < 2; ++direction) {
            const auto sensors = sensorsOf(files, design.scene, direction);
            ASSERT_EQ(static_cast<int>(sensors.size()), design.checkpointSensors);
            int wide = 0;
            for (size_t i = 0; i < sensors.size(); ++i) {
                SCOPED_TRACE(design.scene + " direction " + std::to_string(direction) + " sensor " + std::to_string(i));
                const Sensor& s = sensors[i];
                const double at = trackgen::normalS(road, direction, road.length() * static_cast<double>(i) / sensors.size());
                const float corridor = road.frameAt(at).width_m * 0.5f + design.shoulderWidth_m;
                const float left = -(s.centre.x - s.size.x * 0.5f), right = s.centre.x + s.size.x * 0.5f;
                EXPECT_GE(left, corridor - 1e-3f);
                EXPECT_GE(right, corridor - 1e-3f);
                if (std::min(left, right) >= corridor + 20.0f) ++wide;
                // A car body on the ground anywhere along the sensor's line is inside it.
                for (float x = -left + 0.5f; x < right - 0.5f; x += 2.0f) {
                    const glm::vec3 p = s.worldAtLateral(x);
                    const bool inGrid = p.x > terrain.minCorner().x && p.z > terrain.minCorner().y &&
                                        p.x < terrain.maxCorner().x && p.z < terrain.maxCorner().y;
                    if (!inGrid) continue;
                    const auto onRoad = road.roadHeightAt({p.x, p.z});
                    const float ground = onRoad ? std::max(*onRoad, terrain.heightAt({p.x, p.z})) : terrain.heightAt({p.x, p.z});
                    EXPECT_TRUE(s.contains({p.x, ground + 0.5f, p.z})) << "a car at lateral " << x << " passes below or above";
                }
                // ...and its ends keep clear of every other part of the lap.
                for (const auto& other : road.sections()) {
                    const double apart = std::abs(other.s - at);
                    if (std::min(apart, road.length() - apart) < 120.0) continue;
                    const float keep = other.width_m * 0.5f + design.shoulderWidth_m + 5.0f;
                    for (float x = -left; x <= right; x += 1.0f) {
                        const glm::vec3 p = s.worldAtLateral(x);
                        ASSERT_GT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(other.centre.x, other.centre.z)), keep)
                            << "reaches the road at lap metre " << other.s;
                    }
                }
            }
            EXPECT_GE(wide * 2, static_cast<int>(sensors.size())) << design.scene << ": most sensors should reach well beyond the shoulders";
        }
    }
}

// Where opponents crossed Northern Hills' sensors off the road in races and were not counted by the
// road-and-shoulder sensors (car positions from a traced race, relative to the sensor: lateral, height).
TEST(SensorSpan, OffRoadCrossingsSeenInRacesAreCounted) {
    struct Crossing {
        int sensor;
        float lateral_m;
        float height_m;
    };
    const Crossing crossings[] = {{5, -18.2f, -1.2f}, {5, 20.2f, -1.4f}, {14, 21.4f, -0.8f},
                                  {15, 14.6f, -1.3f}, {0, 17.7f, -1.1f}, {12, -18.0f, 2.0f}};
    for (const auto& file : trackgen_test::designFiles()) {
        const auto design = trackgen::TrackDesign::load(file);
        if (design.scene != "Alpha_Map_005") continue;
        const auto sensors = sensorsOf(trackgen::generateTrack(design), design.scene, 0);
        for (const Crossing& c : crossings) {
            const Sensor& s = sensors.at(static_cast<size_t>(c.sensor));
            const glm::vec3 p = s.worldAtLateral(c.lateral_m) + glm::vec3(0.0f, c.height_m, 0.0f);
            EXPECT_TRUE(s.contains(p)) << "sensor " << c.sensor << " at lateral " << c.lateral_m;
        }
        return;
    }
    FAIL() << "no Northern Hills design";
}

}  // namespace
