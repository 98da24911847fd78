// The track scenes load headless with every object the race scene looks for, and their
// per-direction elements (grid, checkpoint sensors, water, item boxes) fit the ideal lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/glm.hpp>

#include "core/BezierSpline.h"
#include "core/CheckpointSensor.h"
#include "core/MapDatabase.h"
#include "core/Water.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/TrackScenes.h"
#include "sim/scenes/TrackSceneSupport.h"

using tracktest::TrackSceneFixture;

namespace {

// Drops the height so that directions compare by heading. The result is not rescaled: a unit
// vector (0.6, 0.8, 0) becomes (0.6, 0, 0) with length 0.6. A dot product with a unit direction
// therefore also falls when the vector is pitched.
glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Unit direction of travel of the ideal line nearest to a point.
glm::vec3 lineDirectionNear(const BezierCurve& line, const glm::vec3& p) {
    // Two steps: the closest spline is picked first, then the position along that spline, where
    // the direction is estimated. Flattening comes before normalizing, since flattening shortens a
    // sloping vector and the callers compare the dot product as a cosine.
    const BezierSpline* spline = line.FindClosestSpline_ByCheckingAllSplines(p);
    return glm::normalize(flat(BezierSpline::EstimateNormal(spline->EstimateInterpolationValue(p), *spline)));
}

}  // namespace

TEST_F(TrackSceneFixture, EveryCatalogueTrackHasAScene) {
    const auto tracks = tracktest::raceTracks();
    // The check runs one way: a catalogue row without a race scene fails, while a scene without a
    // row passes. Tutorial scenes are left out of the list, so they cannot stand in for a missing
    // race scene.
    for (const MapInformation& row : MapDatabase::GetAllMapInformations())
        EXPECT_NE(std::find(tracks.begin(), tracks.end(), row.mapInternalName), tracks.end()) << row.mapInternalName;
}

TEST_F(TrackSceneFixture, EveryTrackSceneHasTheObjectsTheRaceLooksFor) {
    for (const auto& info : trackScenes()) {
        SCOPED_TRACE(info.sceneName);
        engine().scenes().load(info.sceneName);
        for (const char* name : {"Track", "Terrain v1", "Road", "MapController", "RaceController", "MainCamera",
                                 "CameraRideCheckpoints", "StartLine"})
            EXPECT_NE(engine().find(name), nullptr) << name;
        // The road is held twice, on two layers. TrackGroundTest casts the wheels' ray against
        // "DriveableGround" and expects to hit "Road", and casts the surface probe's ray against
        // "Asphalt", so swapping the layers would break one lookup or the other.
        EXPECT_EQ(engine().find("Road")->layer(), engine::Layers::require("DriveableGround"));
        EXPECT_EQ(engine().find("Road")->tag(), "GroundType_Asphalt");
        EXPECT_EQ(engine().find("Road_Surface")->layer(), engine::Layers::require("Asphalt"));
        // The helper also fails the test on a wrong name or a gap in the numbers from 0 upward. It
        // returns one entry per child, so the size is the number of ride points.
        const auto ride = numberedChildren(*engine().find("CameraRideCheckpoints"), "CameraRide");
        EXPECT_GE(ride.size(), 3u);
        // Comparing two booleans checks both directions: a tutorial scene must have the controller
        // and a race scene must not.
        EXPECT_EQ(engine().find("TutorialController") != nullptr, info.tutorial);
        if (info.tutorial) {
            const engine::SceneObject* triggers = engine().find("TutorialCheckpoints");
            ASSERT_NE(triggers, nullptr);
            std::set<std::string> names;
            for (const auto& t : triggers->children()) names.insert(t->name());
            for (const char* type : {"BREAKING", "STEERING", "ITEM", "DRIFT", "FINISH"})
                EXPECT_TRUE(names.contains(std::string("TutorialCheckpoint_") + type)) << type;
            // The tutorial's items must be there from the scene load alone; on race tracks the
            // tests instantiate the items per direction afterwards.
            EXPECT_GT(engine().find("TutorialElements")->findChild("Items")->childCount(), 0u);
        }
    }
}

TEST_F(TrackSceneFixture, MissingTrackAssetsAreReportedByPath) {
    // The scene name and the track name differ on purpose: the message checked below must contain
    // the path built from the second one, which shows that the asset lookup uses the track name.
    engine::SceneRegistry::add("Broken_Track", [](engine::Scene& scene) {
        buildTrackScene(scene, {"Broken_Track", "No_Such_Track", false});
    });
    try {
        engine().scenes().load("Broken_Track");
        // Reached only if the load did not throw. An exception of a type other than ResourceError
        // is not caught here, and the test framework reports it as a failure.
        FAIL() << "loaded a track without assets";
    } catch (const engine::ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Maps/No_Such_Track/Track"), std::string::npos) << e.what();
    }
}

TEST_F(TrackSceneFixture, BothDirectionsHaveAGridFacingTheWayTheyAreDriven) {
    for (const std::string& track : tracktest::raceTracks())
        for (int d = 0; d < 2; ++d) {
            SCOPED_TRACE(std::string(track) + " direction " + std::to_string(d));
            engine().scenes().load(track);
            engine::Resources::instantiate("Maps/" + std::string(track) + "/CheckpointsAndStartpositions_Direction" +
                                           std::to_string(d));
            const auto line = idealLine(track, d, 0);
            const engine::SceneObject* grid = engine().find("StartPositions");
            ASSERT_NE(grid, nullptr);
            // Entry n is the object named "StartPosition_n" whatever the order of the children, so
            // the row check below can rely on the index.
            const auto slots = numberedChildren(*grid, "StartPosition");
            ASSERT_GE(slots.size(), 9u);
            const glm::vec3 startLine = line->GetFirstBezierPoint()->Center;
            // Starts below zero so that the first row passes the comparison whenever it stands
            // behind the line at all.
            float previousBehind = -1.0f;
            for (size_t n = 0; n < slots.size(); ++n) {
                const glm::vec3 p = slots[n]->transform().position();
                const glm::vec3 forward = flat(slots[n]->transform().forward());
                // The slot's forward vector is flattened but not normalized, so 0.97 bounds
                // heading and pitch together: a slot pitched by more than about 14 degrees fails
                // even with a perfect heading.
                EXPECT_GT(glm::dot(forward, lineDirectionNear(*line, p)), 0.97f) << "slot " << n;
                // Behind the start line, slots further back the higher their number (by rows).
                const float behind = glm::dot(startLine - p, lineDirectionNear(*line, startLine));
                EXPECT_GT(behind, 0.0f) << "slot " << n;
                // Two slots make a row, so only even slots are compared with the row before: slot
                // 2 with slot 0, slot 4 with slot 2. The odd slot may stand level with its partner
                // or be staggered, and needs only to be behind the line.
                if (n % 2 == 0) {
                    EXPECT_GT(behind, previousBehind) << "slot " << n;
                    previousBehind = behind;
                }
            }
            // Slots do not overlap (cars are about 2 m wide and 4 m long).
            for (size_t a = 0; a < slots.size(); ++a)
                for (size_t b = a + 1; b < slots.size(); ++b)
                    EXPECT_GT(glm::length(slots[a]->transform().position() - slots[b]->transform().position()), 4.5f);
        }
}

TEST_F(TrackSceneFixture, CheckpointSensorsFormOneRingAroundTheLap) {
    for (const std::string& track : tracktest::raceTracks())
        for (int d = 0; d < 2; ++d) {
            SCOPED_TRACE(std::string(track) + " direction " + std::to_string(d));
            engine().scenes().load(track);
            engine::Resources::instantiate("Maps/" + std::string(track) + "/CheckpointsAndStartpositions_Direction" +
                                           std::to_string(d));
            std::vector<engine::SceneObject*> sensors = engine().findAllWithTag("Checkpoint");
            ASSERT_GE(sensors.size(), 3u);
            // The tag search promises no order here, so the sensors are sorted into place by the
            // number in their name.
            std::vector<engine::SceneObject*> byIndex(sensors.size(), nullptr);
            for (engine::SceneObject* s : sensors) {
                const std::string& name = s->name();
                // With exactly one underscore, the text after the first one is the whole number,
                // as in "Checkpoint_12" giving 12.
                ASSERT_EQ(std::count(name.begin(), name.end(), '_'), 1) << name;
                const int index = std::stoi(name.substr(name.find('_') + 1));
                // Must stop the test before the write below, which would otherwise land outside
                // the vector.
                ASSERT_TRUE(index >= 0 && index < static_cast<int>(byIndex.size())) << name;
                // There are as many places as sensors and each index is in range, so without
                // duplicates no place stays empty. That is what makes the unchecked dereferences
                // below valid.
                EXPECT_EQ(byIndex[static_cast<size_t>(index)], nullptr) << "two sensors numbered " << index;
                byIndex[static_cast<size_t>(index)] = s;
                EXPECT_NE(s->getComponent<CheckpointSensor>(), nullptr) << name;
            }
            const auto line = idealLine(track, d, 0);
            const float lap = line->EstimateLength();
            // Sensor 0 stands on the start line; going from each sensor to the next along the line
            // adds up to exactly one lap, so they are in driving order with no sensor out of place.
            EXPECT_LT(glm::length(flat(byIndex[0]->transform().position() - line->GetFirstBezierPoint()->Center)), 8.0f);
            float around = 0.0f;
            for (size_t i = 0; i < byIndex.size(); ++i) {
                const glm::vec3 a = byIndex[i]->transform().position();
                // The modulo pairs the last sensor with sensor 0, which closes the ring.
                const glm::vec3 b = byIndex[(i + 1) % byIndex.size()]->transform().position();
                const float step = line->EstimateLengthBetweenPositions(a, b);
                // Catches a sensor out of order. With distances taken in the driving direction on
                // a 1000 m lap, sensors at 0, 300 and 200 m give steps of 300, 900 and 800: the
                // second is over half a lap, and the sum is two laps instead of one.
                EXPECT_LT(step, lap * 0.5f) << "from sensor " << i;
                around += step;
                EXPECT_GT(glm::dot(flat(byIndex[i]->transform().forward()), lineDirectionNear(*line, a)), 0.9f);
            }
            // The lengths are estimates, so 2 percent is allowed, which is 20 m on a 1000 m lap.
            EXPECT_NEAR(around, lap, lap * 0.02f);
        }
}

TEST_F(TrackSceneFixture, WaterAndItemsComeWithEachDirection) {
    for (const std::string& track : tracktest::raceTracks())
        for (int d = 0; d < 2; ++d) {
            SCOPED_TRACE(track + " direction " + std::to_string(d));
            engine().scenes().load(track);
            // Null on a track without ponds; the count below then expects no water at all. The
            // ponds belong to the track scene, while the water is looked for only after the
            // direction's elements are added.
            const engine::SceneObject* ponds = engine().find("Ponds");
            engine::Resources::instantiate("Maps/" + track + "/GlobalElements_Direction" + std::to_string(d));
            engine::Resources::instantiate("Maps/" + track + "/Items_Direction" + std::to_string(d));
            // Every pond or basin of the track has its water volume in both directions.
            const auto waters = engine().findComponents<Water>();
            EXPECT_EQ(waters.size(), ponds ? ponds->childCount() : 0u);
            const auto line = idealLine(track, d, 0);
            for (Water* w : waters) {
                const engine::SceneObject* respawn = w->object().findChild("RespawnPosition");
                ASSERT_NE(respawn, nullptr);
                const glm::vec3 p = respawn->transform().position();
                // Put back on the road, above the water, facing the way the lap is driven.
                EXPECT_GT(p.y, w->object().transform().position().y + 1.0f);
                const BezierSpline* nearest = line->FindClosestSpline_ByCheckingAllSplines(p);
                // Measures to the first point of the nearest spline, not to the nearest point on
                // it, so the 30 m must also cover how far along the spline the respawn point lies.
                EXPECT_LT(glm::length(flat(p - nearest->SubPoints[0])), 30.0f);
                EXPECT_GT(glm::dot(flat(respawn->transform().forward()), lineDirectionNear(*line, p)), 0.9f);
            }
            const engine::SceneObject* items = engine().find("Items_Direction" + std::to_string(d));
            ASSERT_NE(items, nullptr);
            EXPECT_GE(items->childCount(), 4u);
        }
}
