// The ray-perception sensor: the fan of rays in the object's frame, the layer mask handed to the
// caster, the documented encoding, and its place after the agent's own observations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "AgentTestSupport.h"
#include "engine/math/Math.h"
#include "engine/ml/RayCaster.h"
#include "engine/ml/RayPerceptionSensor.h"

namespace {

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    uint32_t mask;
};

// Answers rays by their order of casting: each entry is the hit for that ray, or none.
class ScriptedCaster : public engine::RayCaster {
public:
    std::vector<std::optional<engine::RayCastHit>> answers;
    std::vector<Ray> rays;
    std::optional<engine::RayCastHit> castRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                              uint32_t layerMask) override {
        rays.push_back({origin, direction, maxDistance, layerMask});
        const size_t i = rays.size() - 1;
        return i < answers.size() ? answers[i] : std::nullopt;
    }
};

class RaySensorTest : public mltest::AgentFixture {
protected:
    engine::RayPerceptionSensor& makeSensor(engine::SceneObject& object) {
        auto& sensor = object.addComponent<engine::RayPerceptionSensor>();
        sensor.detectableTags = {"Wall", "Enemy"};
        sensor.raysPerDirection = 1;
        sensor.maxRayDegrees = 90.0f;
        sensor.rayLength = 10.0f;
        sensor.rayLayerMask = 0b1010;
        return sensor;
    }
};

void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(RaySensorTest, RaysFanOutFromTheObjectsForwardAndEncodeTheirHits) {
    engine::SceneObject& object = engine().createObject("car");
    object.transform().setPosition({5, 1, 0});
    object.transform().setRotation(engine::math::fromEuler({0, 90, 0}));  // facing +x
    engine::RayPerceptionSensor& sensor = makeSensor(object);
    ASSERT_EQ(sensor.rayCount(), 3);
    ASSERT_EQ(sensor.observationSize(), 3 * 4);

    ScriptedCaster caster;
    caster.answers = {engine::RayCastHit{2.5f, "Enemy"}, std::nullopt, engine::RayCastHit{5.0f, "Untagged"}};
    std::vector<float> out;
    sensor.encode(&caster, out);

    ASSERT_EQ(caster.rays.size(), 3u);
    expectNear(caster.rays[0].direction, {1, 0, 0});   // ahead
    expectNear(caster.rays[1].direction, {0, 0, 1});   // 90 degrees to the left of +x is +z
    expectNear(caster.rays[2].direction, {0, 0, -1});  // and to the right
    for (const Ray& r : caster.rays) {
        expectNear(r.origin, {5, 1, 0});
        EXPECT_FLOAT_EQ(r.maxDistance, 10.0f);
        EXPECT_EQ(r.mask, 0b1010u);
    }
    const std::vector<float> expected = {
        0, 1, 0, 0.25f,  // an Enemy at a quarter of the ray
        0, 0, 1, 1,      // nothing hit
        0, 0, 0, 0.5f,   // something of another tag, half way
    };
    EXPECT_THAT(out, testing::Pointwise(testing::FloatNear(1e-6f), expected));
}

TEST_F(RaySensorTest, VerticalOffsetsTiltTheRayAndWithoutACasterEveryRayMisses) {
    engine::SceneObject& object = engine().createObject("car");
    engine::RayPerceptionSensor& sensor = makeSensor(object);
    sensor.raysPerDirection = 0;
    sensor.detectableTags.clear();
    sensor.startVerticalOffset = 1.0f;
    sensor.endVerticalOffset = -1.0f;  // 10 m ahead, 2 m down
    ScriptedCaster caster;
    caster.answers = {engine::RayCastHit{std::sqrt(104.0f) / 2, "Road"}};
    std::vector<float> out;
    sensor.encode(&caster, out);
    ASSERT_EQ(caster.rays.size(), 1u);
    expectNear(caster.rays[0].origin, {0, 1, 0});
    expectNear(caster.rays[0].direction, glm::normalize(glm::vec3(0, -2, 10)));
    EXPECT_FLOAT_EQ(caster.rays[0].maxDistance, std::sqrt(104.0f));
    EXPECT_THAT(out, testing::Pointwise(testing::FloatNear(1e-6f), std::vector<float>{0, 0.5f}));

    out.clear();
    sensor.encode(nullptr, out);
    EXPECT_EQ(out, (std::vector<float>{1, 1}));
}

TEST_F(RaySensorTest, AgentsAppendTheirSensorsAfterTheirOwnObservations) {
    mltest::ProbeAgent& agent = makeAgent("a");
    agent.observations = {7.0f};
    makeSensor(agent.object());
    ScriptedCaster caster;
    caster.answers = {engine::RayCastHit{5.0f, "Wall"}};
    runtime.setRayCaster(&caster);
    // One input per observation: 1 of the agent's, 12 of the sensor's.
    engine::DenseLayer layer{13, 1, engine::Activation::Linear, std::vector<float>(13, 0.0f), {0}};
    layer.weights[0] = 0.01f;  // the agent's own value ...
    layer.weights[1] = 0.1f;   // ... the first ray's Wall flag ...
    layer.weights[4] = 1.0f;   // ... and its hit fraction
    auto model = std::make_shared<engine::PolicyModel>(engine::Mlp({layer}), engine::ActionShape{{}, 1});
    agent.setModel("Rays", model);
    steps(1);
    runtime.setRayCaster(nullptr);
    EXPECT_FLOAT_EQ(agent.lastActions().continuous.at(0), 0.07f + 0.1f + 0.5f);
    ASSERT_EQ(caster.rays.size(), 3u);
}

}  // namespace
