// The track's colliders as the cars feel them: a ray straight down from every ideal-line point,
// route checkpoint and grid slot lands on the asphalt road, and the surface probe reads only the
// ground-type tags the driving model knows.
#include <gtest/gtest.h>

// Needs the physics world; compiled in once engine/physics is part of the build.
#if __has_include("engine/physics/PhysicsWorld.h")

#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "core/BezierSpline.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "sim/scenes/TrackSceneSupport.h"

namespace {

const glm::vec3 kDown(0.0f, -1.0f, 0.0f);

class TrackGround : public tracktest::TrackSceneFixture {
protected:
    TrackGround() : world_(std::make_unique<engine::PhysicsWorld>(engine())) {}

    void load(const std::string& track, int direction) {
        engine().scenes().load(track);
        engine::Resources::instantiate("Maps/" + track + "/CheckpointsAndStartpositions_Direction" + std::to_string(direction));
        engine::Resources::instantiate("Maps/" + track + "/GlobalElements_Direction" + std::to_string(direction));
        engine::Resources::instantiate("Maps/" + track + "/Items_Direction" + std::to_string(direction));
        engine().runFrame();
    }

    // The wheels' ray from `lift_m` above a point: it must land on the road, tagged asphalt, and
    // the surface probe's layer must read asphalt there too.
    void expectRoadBelow(const glm::vec3& p, float lift_m, const std::string& what) {
        const glm::vec3 origin = p + glm::vec3(0.0f, lift_m, 0.0f);
        const engine::RaycastHit ground =
            world_->raycast(origin, kDown, lift_m + 3.0f, engine::Layers::mask({"DriveableGround"}));
        ASSERT_TRUE(ground.hit) << what << " at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_EQ(ground.tag(), "GroundType_Asphalt") << what;
        EXPECT_EQ(ground.object()->name(), "Road") << what;
        EXPECT_GT(ground.normal.y, 0.9f) << what;
        const engine::RaycastHit surface =
            world_->raycast(origin + glm::vec3(0.0f, 20.0f, 0.0f), kDown, 1000.0f, engine::Layers::mask({"Asphalt"}));
        ASSERT_TRUE(surface.hit) << what;
        EXPECT_EQ(surface.tag(), "GroundType_Asphalt") << what;
    }

    std::unique_ptr<engine::PhysicsWorld> world_;
};

}  // namespace

TEST_F(TrackGround, EveryIdealLinePointIsOverTheAsphaltRoad) {
    for (const std::string& track : tracktest::raceTracks())
        for (int d = 0; d < 2; ++d) {
            load(track, d);
            for (int o = 0; o < 2; ++o) {
                SCOPED_TRACE(std::string(track) + " direction " + std::to_string(d) + " option " + std::to_string(o));
                const auto line = idealLine(track, d, o);
                for (const auto& spline : line->Splines())
                    for (const glm::vec3& p : spline->SubPoints) {
                        // Straight down from the point itself, as the race model's points are placed.
                        expectRoadBelow(p, 0.0f, "ideal-line point");
                        if (HasFatalFailure()) return;
                    }
            }
        }
}

TEST_F(TrackGround, RecoverableCheckpointsAndGridSlotsStandOnTheRoad) {
    for (const std::string& track : tracktest::raceTracks())
        for (int d = 0; d < 2; ++d) {
            SCOPED_TRACE(std::string(track) + " direction " + std::to_string(d));
            load(track, d);
            for (int o = 0; o < 2; ++o) {
                const auto text = engine::Resources::loadText("ML-KI/Checkpoints/checkpoints_" + std::string(track) +
                                                              "_direction" + std::to_string(d) + "_option" +
                                                              std::to_string(o) + "_json");
                int recoverable = 0;
                for (const auto& c : nlohmann::json::parse(text)) {
                    if (!c.at("PossibleRecoverCheckpoint").get<bool>()) continue;
                    ++recoverable;
                    const auto& p = c.at("SerializablePosition");
                    expectRoadBelow({p.at("X").get<float>(), p.at("Y").get<float>(), p.at("Z").get<float>()}, 1.0f,
                                    "recoverable checkpoint " + std::to_string(c.at("Index").get<int>()));
                }
                EXPECT_GE(recoverable, 5);
            }
            for (const auto& slot : engine().find("StartPositions")->children())
                expectRoadBelow(slot->transform().position(), 0.0f, slot->name());
            for (const auto* respawn : engine().findAllWithTag("Untagged"))
                if (respawn->name() == "RespawnPosition") expectRoadBelow(respawn->transform().position(), 0.5f, "respawn");
        }
}

// The desert's sand beyond the shoulders barely slows a car, so an opponent that runs wide at a bend
// would drive on into the open until the supervisor gave it up. From every point of the ideal line
// where the road bends ahead, a car going straight on meets a wall (or a rock) soon.
TEST_F(TrackGround, OnTheDesertACarRunningStraightOnAtABendMeetsAWall) {
    constexpr float kLookAhead_m = 30.0f;   // a bend is a turn of more than kBend over this distance
    constexpr float kBend = 0.82f;          // cosine of 35 degrees
    constexpr float kWallWithin_m = 50.0f;  // straight on from the line, at bumper height
    for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE("direction " + std::to_string(d));
        load("Alpha_Map_006", d);
        const auto line = idealLine("Alpha_Map_006", d, 0);
        std::vector<glm::vec3> points;
        for (const auto& spline : line->Splines())
            for (const glm::vec3& p : spline->SubPoints)
                if (points.empty() || glm::distance(points.back(), p) > 0.5f) points.push_back(p);
        const auto flatDirection = [](glm::vec3 v) {
            v.y = 0.0f;
            return glm::normalize(v);
        };
        const size_t n = points.size();
        int bendPoints = 0, misses = 0;
        glm::vec3 firstMiss(0.0f);
        for (size_t i = 0; i + 1 < n; ++i) {
            // Along the road's grade, so the ray keeps the line's height above a road that climbs or falls.
            const glm::vec3 straightOn = glm::normalize(points[i + 1] - points[i]);
            const glm::vec3 heading = flatDirection(straightOn);
            float ahead = 0.0f;
            size_t k = i;
            while (ahead < kLookAhead_m && k + 2 < n) {
                ahead += glm::distance(points[k], points[k + 1]);
                ++k;
            }
            if (ahead < kLookAhead_m) break;  // the line ends on the straight before the start line
            if (glm::dot(heading, flatDirection(points[k + 1] - points[k])) > kBend) continue;
            ++bendPoints;
            const engine::RaycastHit wall =
                world_->raycast(points[i] - glm::vec3(0.0f, 0.3f, 0.0f), straightOn, kWallWithin_m,
                                engine::Layers::mask({"WallPhysical"}));
            if (wall.hit) continue;
            if (misses++ == 0) firstMiss = points[i];
        }
        EXPECT_GT(bendPoints, 16 * 20);  // sixteen bends, each looked at from many points
        EXPECT_EQ(misses, 0) << "of " << bendPoints << " points; the first at " << firstMiss.x << ", " << firstMiss.z;
    }
}

TEST_F(TrackGround, SurfaceProbeSeesOnlyKnownGroundTypesAcrossTheTrack) {
    const std::set<std::string> known = {"GroundType_Asphalt", "GroundType_Sand_Shallow_Hills",
                                         "GroundType_Sand_Shallow_Desert", "GroundType_Sand_Deep", "GroundType_Grass"};
    load("Alpha_Map_005", 0);
    std::set<std::string> seen;
    const auto line = idealLine("Alpha_Map_005", 0, 0);
    for (const auto& spline : line->Splines()) {
        const glm::vec3 p = spline->SubPoints[0];
        const glm::vec3 side = glm::normalize(glm::cross(BezierSpline::EstimateNormal(0.0f, *spline), glm::vec3(0, 1, 0)));
        // Across the road and out over both shoulders.
        for (float lateral = -12.0f; lateral <= 12.0f; lateral += 3.0f) {
            const auto hit = world_->raycast(p + side * lateral + glm::vec3(0, 20, 0), kDown, 1000.0f,
                                             engine::Layers::mask({"Asphalt"}));
            if (hit.hit) seen.insert(hit.tag());
        }
    }
    for (const auto& tag : seen) EXPECT_TRUE(known.contains(tag)) << tag;
    EXPECT_TRUE(seen.contains("GroundType_Asphalt"));
    EXPECT_TRUE(seen.contains("GroundType_Sand_Shallow_Hills"));
    EXPECT_TRUE(seen.contains("GroundType_Sand_Deep"));
    EXPECT_TRUE(seen.contains("GroundType_Grass"));
}

#endif
