// Hermite curves: values at and between keys, held outside them, and the JSON form with its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Curve.h"

namespace {

TEST(Curve, ValuesAtBetweenAndOutsideFlatKeys) {
    // The torque table of the test cars: torque over speed in km/h.
    const engine::Curve torque = engine::Curve::fromPoints({{0, 200}, {50, 300}, {200, 0}});
    struct Case {
        float time, value;
    } cases[] = {
        {-10, 200}, {0, 200}, {25, 250}, {50, 300}, {125, 150}, {200, 0}, {500, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(torque.Evaluate(c.time), c.value, 1e-3f) << "at " << c.time;
    // Flat tangents: the curve leaves a key level, so just past 50 it is still about 300, and it
    // never overshoots between two keys of flat tangents.
    EXPECT_NEAR(torque.Evaluate(50.5f), 300.0f, 0.01f);
    for (float t = 0; t <= 200; t += 1) {
        EXPECT_LE(torque.Evaluate(t), 300.0f + 1e-3f);
        EXPECT_GE(torque.Evaluate(t), -1e-3f);
    }
}

TEST(Curve, LinearIsAStraightLineHeldAtItsEnds) {
    const engine::Curve line = engine::Curve::Linear(-1, -1, 1, 1);
    for (float t : {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-5f);
    EXPECT_FLOAT_EQ(line.Evaluate(-3), -1);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 1);
    EXPECT_FLOAT_EQ(engine::Curve().Evaluate(4), 0.0f);
    EXPECT_FLOAT_EQ(engine::Curve::Constant(-20, 100, 0).Evaluate(50), 0.0f);
}

TEST(Curve, JsonRoundTripKeepsTangents) {
    const engine::Curve line = engine::Curve::Linear(0, 0, 10, 5);
    const engine::Curve back = engine::Curve::fromJson(line.toJson(), "scene");
    for (float t : {0.0f, 2.5f, 7.0f}) EXPECT_FLOAT_EQ(back.Evaluate(t), line.Evaluate(t));
    const auto keysInAnyOrder = nlohmann::json::parse(R"({"keys":[{"time":50,"value":300},{"time":0,"value":200}]})");
    EXPECT_NEAR(engine::Curve::fromJson(keysInAnyOrder, "scene").Evaluate(25), 250.0f, 1e-3f);
}

TEST(Curve, BadJsonNamesTheFile) {
    const char* bad[] = {
        R"([])",
        R"({"keys": 3})",
        R"({"keys": [{"value": 1}]})",
        R"({"keys": [{"time": "a", "value": 1}]})",
        R"({"keys": [{"time": 0, "value": 1}, {"time": 0, "value": 2}]})",
        R"({"keys": [{"time": 0, "value": 1e39}]})",
    };
    for (const char* text : bad) {
        try {
            engine::Curve::fromJson(nlohmann::json::parse(text), "Scenes/TurnCurve.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("Scenes/TurnCurve.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(engine::Curve({{0, std::numeric_limits<float>::quiet_NaN(), 0, 0}}), std::invalid_argument);
}

}  // namespace
