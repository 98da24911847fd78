// Key axes: the ramp toward the keys' target, the snap through 0 on reversal, unknown names, the asset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputAxes.h"
#include "engine/input/InputState.h"

namespace {

// Loads the axis definitions from the project's own asset and steps them with simulated key
// presses, so both the ramp code and the shipped key bindings are under test. Keys go into an
// InputState, update() moves the axes by a time step, and get() reads the value reached. A second
// group goes through the Input service to check how unknown names are reported, and the last feeds
// malformed JSON straight to the parser. The expected numbers depend on the ramp speed of 3 per
// second in the asset.
engine::InputAxes committedAxes() {
    return engine::InputAxes::fromJson(engine::Resources::loadJson(engine::InputAxes::kAsset), engine::InputAxes::kAsset);
}

TEST(InputAxes, RampAtThreePerSecondAndSnapOnReversal) {
    engine::InputAxes axes = committedAxes();
    engine::InputState keys;
    auto run = [&](float seconds) {
        // Adding 0.5 rounds to the nearest step count, so a float product just under a whole
        // number does not lose a step: 0.1 s gives 10 steps of 0.01 s.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i) axes.update(keys, 0.01f);
    };
    keys.pressKey(engine::Key::D);
    run(0.1f);
    EXPECT_NEAR(axes.get("Horizontal"), 0.3f, 1e-4f);
    // Another second would add 3.0 to the 0.3 already reached, so the value must stop at its limit
    // of 1.
    run(1.0f);
    EXPECT_FLOAT_EQ(axes.get("Horizontal"), 1.0f);
    keys.releaseKey(engine::Key::D);
    // With no key held the target is 0 and the value falls at the same speed: 1 - 0.2 * 3 = 0.4.
    run(0.2f);
    EXPECT_NEAR(axes.get("Horizontal"), 0.4f, 1e-4f);
    // Reversing: from +0.4 straight to 0, then down at 3 per second.
    keys.pressKey(engine::Key::Left);
    run(0.1f);
    EXPECT_NEAR(axes.get("Horizontal"), -0.3f, 1e-4f);
    // Both sides held: target 0.
    keys.pressKey(engine::Key::Right);
    // From -0.3 the way back to 0 takes 0.1 s. The longer run shows that it stays there without
    // swinging past.
    run(0.5f);
    EXPECT_FLOAT_EQ(axes.get("Horizontal"), 0.0f);
}

TEST(InputAxes, CommittedAxesReadTheirKeys) {
    struct Case {
        // One key may feed several axes: W raises Vertical and Throttle, while S lowers Vertical
        // but raises Brake.
        engine::Key key;
        float horizontal, vertical, throttle, brake;
    } cases[] = {
        {engine::Key::A, -1, 0, 0, 0},    {engine::Key::Right, 1, 0, 0, 0}, {engine::Key::W, 0, 1, 1, 0},
        {engine::Key::Up, 0, 1, 1, 0},    {engine::Key::S, 0, -1, 0, 1},    {engine::Key::Down, 0, -1, 0, 1},
    };
    for (const auto& c : cases) {
        engine::InputAxes axes = committedAxes();
        engine::InputState keys;
        keys.pressKey(c.key);
        // One second in total, well over the third of a second a full ramp needs, so the axes have
        // settled before they are compared.
        for (int i = 0; i < 50; ++i) axes.update(keys, 0.02f);
        const std::string name(engine::keyName(c.key));
        EXPECT_FLOAT_EQ(axes.get("Horizontal"), c.horizontal) << name;
        EXPECT_FLOAT_EQ(axes.get("Vertical"), c.vertical) << name;
        EXPECT_FLOAT_EQ(axes.get("Throttle"), c.throttle) << name;
        EXPECT_FLOAT_EQ(axes.get("Brake"), c.brake) << name;
    }
}

TEST(InputAxes, UnknownNameReadsZeroWithOneErrorNamingIt) {
    engine::Engine e;
    engine::Input input;
    e.addSystem(input);
    std::vector<std::string> errors;
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    EXPECT_FLOAT_EQ(input.getAxis("Jump"), 0.0f);
    // Repeating the unknown name must not log again, and the known axis on the next line must not
    // log at all. That leaves exactly one error.
    EXPECT_FLOAT_EQ(input.getAxis("Jump"), 0.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.0f);
    // The capture refers to the local vector, so it has to be taken out before the test returns.
    engine::Log::setCapture(nullptr);
    // input is declared after the engine and is therefore destroyed first, so it is detached while
    // both still exist.
    e.removeSystem(input);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Jump\""), std::string::npos) << errors[0];
}

TEST(InputAxes, BadAssetNamesTheSource) {
    // In order: no axes list, an axis without a name, an unknown key name, a speed of zero, and a
    // name used twice. All are valid JSON, so the refusal comes from fromJson.
    const char* bad[] = {
        R"({})",
        R"({"axes": [{"positive": ["W"]}]})",
        R"({"axes": [{"name": "Vertical", "positive": ["Wheel"]}]})",
        R"({"axes": [{"name": "Vertical", "speed": 0}]})",
        R"({"axes": [{"name": "Vertical"}, {"name": "Vertical"}]})",
    };
    for (const char* text : bad) {
        try {
            engine::InputAxes::fromJson(nlohmann::json::parse(text), "Input/InputAxes");
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("Input/InputAxes"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
