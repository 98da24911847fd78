// Template files can make the runtime's components; bad properties are errors naming the component.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/ml/AgentComponents.h"
#include "engine/ml/BehaviourParameters.h"
#include "engine/ml/RayPerceptionSensor.h"

namespace {

// Builds components from JSON text through the registry, then checks their values and the errors
// for bad input. The helper registers the types, wraps the parsed text in a property bag labelled
// with a path, runs the factory for the type name and then requires that every property was read.
// That check has to follow the factory, because a misspelt key shows up only as one left unread.
// Registration is repeated on each call, and type names must be registered ones since the lookup
// result is dereferenced directly.
std::unique_ptr<engine::Component> make(const char* type, const char* properties) {
    engine::registerAgentComponents();
    const auto json = nlohmann::ordered_json::parse(properties);
    engine::PropertyBag bag(json, std::string("AV8_ML-Wrapper/") + type);
    auto component = (*engine::ComponentRegistry::find(type))(bag);
    bag.requireAllRead();
    return component;
}

TEST(AgentComponents, BehaviourParametersComeFromTheirProperties) {
    auto c = make("BehaviourParameters", R"({"behaviourName": "AgentV8", "vectorObservationSize": 8,
        "discreteBranches": [3, 3, 2], "behaviourType": "InferenceOnly", "deterministicInference": false})");
    // The factory returns the base type, so the cast proves which class was made; the assert stops
    // the test before a null pointer is used.
    auto* params = dynamic_cast<engine::BehaviourParameters*>(c.get());
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->behaviourName(), "AgentV8");
    EXPECT_EQ(params->vectorObservationSize(), 8);
    EXPECT_EQ(params->actionShape(), (engine::ActionShape{{3, 3, 2}, 0}));
    EXPECT_EQ(params->behaviourType(), engine::BehaviourType::InferenceOnly);
    EXPECT_FALSE(params->deterministicInference());
    EXPECT_EQ(params->model(), nullptr);
}

TEST(AgentComponents, RaySensorComesFromItsProperties) {
    auto c = make("RayPerceptionSensor", R"({"detectableTags": ["Wall"], "raysPerDirection": 2,
        "maxRayDegrees": 45, "rayLength": 30, "rayLayerMask": 4294967295})");
    auto* s = dynamic_cast<engine::RayPerceptionSensor*>(c.get());
    ASSERT_NE(s, nullptr);
    // Two rays per direction make 5 rays, the middle one and two on each side, and with one tag
    // each ray gives 3 values.
    EXPECT_EQ(s->observationSize(), 5 * 3);
    // The outermost pair has the last two indices, 3 on the negative side and 4 on the positive,
    // both at the full 45 degrees.
    EXPECT_FLOAT_EQ(s->rayAngleDegrees(4), 45.0f);
    EXPECT_FLOAT_EQ(s->rayAngleDegrees(3), -45.0f);
    // This mask is too large for a signed 32-bit integer. -1 would have the same bits, yet the
    // error table below expects it to be refused.
    EXPECT_EQ(s->rayLayerMask, 0xFFFFFFFFu);
}

TEST(AgentComponents, BadPropertiesAreErrorsNamingTheComponent) {
    const std::pair<const char*, const char*> cases[] = {
        {"BehaviourParameters", R"({"behaviourType": "Remote"})"},
        {"BehaviourParameters", R"({"discreteBranches": [3, 0]})"},
        {"BehaviourParameters", R"({"discreteBranches": "3,3,2"})"},
        {"BehaviourParameters", R"({"model": "ML-KI/Brains/NoSuchBrain"})"},
        {"BehaviourParameters", R"({"branches": [3]})"},  // misspelt: unread
        {"RayPerceptionSensor", R"({"rayLayerMask": -1})"},
        {"RayPerceptionSensor", R"({"raysPerDirection": -2})"},
        {"RayPerceptionSensor", R"({"detectableTags": [1]})"},
    };
    for (const auto& [type, properties] : cases) {
        try {
            make(type, properties);
            // Reached only when make returned without throwing, which means the bad properties
            // were accepted.
            ADD_FAILURE() << type << " accepted " << properties;
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("AV8_ML-Wrapper"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
