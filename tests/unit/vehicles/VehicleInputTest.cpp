// The player's input record from scripted touches, tilt, keys and on-screen buttons, and the item
// requests it hands to the race controller.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/User.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/storage/DataFolder.h"
#include "support/EngineFixture.h"
#include "unit/core/RaceTestSupport.h"
#include "unit/engine/storage/StorageTestSupport.h"
#include "vehicles/PlayerControlSingle.h"

namespace {

using engine::Key;
using Method = VehicleInput::InputMethod;
using Mode = Settings::SteeringModeSetting;

constexpr glm::vec2 kRightHalf{1000.0f, 300.0f};  // of the default 1280 x 720 screen
constexpr glm::vec2 kLeftHalf{200.0f, 300.0f};
constexpr float kFirstEase = 0.02f * 0.09f * 60.0f;  // one 0.02 s frame of easing at rate 0.09

// Fetches the player's input every frame, as the car does, and keeps what each frame gave.
class Driver : public engine::Component {
public:
    struct Frame {
        int64_t frame;
        int64_t now_ms;
        VehicleInput input;
        size_t itemActivations;
        int aggressiveCalls;
    };
    void onFrame() override {
        car->FetchInput();
        frames.push_back({engine().time().frameCount, engine::Clock::Now(), car->input, controller->activated.size(),
                          controller->aggressiveCalls});
    }
    PlayerControlSingle* car = nullptr;
    race_test::FakeRaceController* controller = nullptr;
    std::vector<Frame> frames;
};

class PlayerInputTest : public testsupport::EngineFixture {
protected:
    PlayerInputTest() {
        engine::storage::DataFolder::setOverride(data_.path());
        User::DiscardInstance();
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        input_ = std::make_unique<engine::Input>(std::move(source));
        engine().addSystem(*input_);
        race = race_test::raceWith({race_test::gameParticipant(0, RaceParticipantPurpose::PLAYER_SINGLE)}, 1,
                                   &controller);
        player = race->GetParticipantForID(0);
        car.raceParticipant = player;
        driver = &engine().createObject("Driver").addComponent<Driver>();
        driver->car = &car;
        driver->controller = &controller;
    }
    ~PlayerInputTest() override {
        User::DiscardInstance();
        engine::storage::DataFolder::clearOverride();
    }
    Settings& settings() { return User::Instance().settings; }
    const Driver::Frame& frame(size_t index) const { return driver->frames.at(index); }

    storage_test::TempFolder data_;
    std::unique_ptr<engine::Input> input_;
    engine::ScriptedInputSource* script = nullptr;
    race_test::FakeRaceController controller;
    std::unique_ptr<Race> race;
    RaceParticipant* player = nullptr;
    PlayerControlSingle car;
    Driver* driver = nullptr;
};

TEST_F(PlayerInputTest, TouchHalvesGiveThrottleBrakeAndDrift) {
    settings().steeringModeSetting = Mode::TOUCHTILT;
    script->touchBegin(0, 1, kRightHalf).touchBegin(2, 2, kLeftHalf).touchEnd(4, 1, kRightHalf).touchEnd(6, 2, kLeftHalf);
    script->accelerationX(0, 0.25f);  // medium responsiveness: k ax = 0.9, the gentle curve's peak
    engine().runFrames(8);

    struct Expected {
        float raw;
        bool drifting;
    };
    // A touch still counts in its last frame (4 for the right one, 6 for the left one).
    const Expected expected[] = {{1, false}, {1, false}, {1, true}, {1, true}, {1, true}, {-1, false}, {-1, false},
                                 {0, false}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const VehicleInput& in = frame(i).input;
        EXPECT_EQ(in.acceleration_Raw, expected[i].raw);
        EXPECT_EQ(in.drifting, expected[i].drifting);
        EXPECT_EQ(in.input_Method, Method::TILTING);
        EXPECT_FALSE(in.gotNewKeyboardInput);
        EXPECT_FALSE(in.hasToStartBoosting);
        EXPECT_NEAR(in.turn, 0.81f, 1e-5f);
        EXPECT_NEAR(in.deviceTilt_DEG, 0.81f, 1e-5f);
    }
    EXPECT_NEAR(frame(0).input.acceleration_Smoothed, kFirstEase, 1e-6f);
    EXPECT_NEAR(frame(1).input.acceleration_Smoothed, kFirstEase + (1 - kFirstEase) * kFirstEase, 1e-6f);
    // The throttle's change stamps: first read, then the switch to braking and to coasting.
    EXPECT_EQ(frame(4).input.timeOfLastRawAccelerationChange, frame(0).now_ms);
    EXPECT_EQ(frame(6).input.timeOfLastRawAccelerationChange, frame(5).now_ms);
    EXPECT_EQ(frame(7).input.timeOfLastRawAccelerationChange, frame(7).now_ms);
    EXPECT_TRUE(controller.activated.empty());
}

TEST_F(PlayerInputTest, ButtonsSteerBrakeDriftAndRequestTheItem) {
    settings().steeringModeSetting = Mode::ALLBUTTONS;
    auto set = [this](int64_t at, bool RaceParticipant::*button, bool on) {
        script->at(at, [this, button, on](engine::InputState&) { player->*button = on; });
    };
    set(0, &RaceParticipant::buttonInputBrake, true);
    set(1, &RaceParticipant::buttonInputRight, true);
    set(3, &RaceParticipant::buttonInputBrake, false);  // releasing the brake is a new press...
    set(4, &RaceParticipant::buttonInputBrake, true);
    set(5, &RaceParticipant::buttonInputBrake, false);  // ...and a second one 40 ms later asks for the item
    set(7, &RaceParticipant::buttonInputItem, true);
    set(8, &RaceParticipant::buttonInputItem, false);
    engine().runFrames(10);

    struct Expected {
        float raw;
        bool drifting;
        bool request;
    };
    const Expected expected[] = {{-1, true, false}, {-1, true, false}, {-1, true, false}, {1, false, false},
                                 {-1, true, false}, {1, false, true},  {1, false, false}, {1, false, true},
                                 {1, false, false}, {1, false, false}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const VehicleInput& in = frame(i).input;
        EXPECT_EQ(in.acceleration_Raw, expected[i].raw);  // the car accelerates by itself
        EXPECT_EQ(in.drifting, expected[i].drifting);
        EXPECT_EQ(in.hasToStartBoosting, expected[i].request);
        EXPECT_EQ(in.input_Method, Method::KEYBOARD);
        EXPECT_TRUE(in.gotNewKeyboardInput);
        EXPECT_EQ(in.deviceTilt_DEG, 0.0f);
        EXPECT_FALSE(in.agressivelyTryingToBoost);
    }
    EXPECT_EQ(frame(0).input.turn, 0.0f);
    EXPECT_NEAR(frame(1).input.turn, kFirstEase, 1e-6f);
    EXPECT_EQ(controller.activated, (std::vector<RaceParticipant*>{player, player}));
}

// Two taps on the right half with the mouse (finger 0), the second `gap` ms after the first.
class DoubleTapTest : public PlayerInputTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(DoubleTapTest, SecondTapWithinThreeHundredMillisecondsRequestsTheItem) {
    const auto [gap_ms, requested] = GetParam();
    settings().steeringModeSetting = Mode::TOUCHTILT;
    script->tap(0, 0, kRightHalf).tap(3, 0, kRightHalf);
    // Frame 0 is 20 ms; frames 1 and 2 take 100 ms each; frame 3 makes up the rest of the gap.
    engine().runFrame(0.02);
    engine().runFrame(0.1);
    engine().runFrame(0.1);
    engine().runFrame((gap_ms - 200) / 1000.0);
    engine().runFrame(0.02);
    ASSERT_EQ(frame(3).now_ms - frame(0).now_ms, gap_ms);
    EXPECT_EQ(frame(3).input.hasToStartBoosting, requested);
    EXPECT_EQ(controller.activated.size(), requested ? 1u : 0u);
    EXPECT_FALSE(frame(4).input.hasToStartBoosting);
}

INSTANTIATE_TEST_SUITE_P(Gaps, DoubleTapTest,
                         ::testing::Values(std::pair{299, true}, std::pair{300, false}, std::pair{240, true},
                                           std::pair{600, false}));

TEST_F(PlayerInputTest, FiveRequestsWithinWindowRaiseTheAggressiveFlagForOneFrame) {
    settings().steeringModeSetting = Mode::TOUCHTILT;
    // A press every 60 ms: every press after the first is a double tap.
    for (int64_t f = 0; f <= 18; f += 3) script->tap(f, 1, kRightHalf);
    engine().runFrames(22);
    for (const auto& f : driver->frames) {
        SCOPED_TRACE(f.frame);
        EXPECT_EQ(f.input.hasToStartBoosting, f.frame > 0 && f.frame % 3 == 0 && f.frame <= 18);
        // The fifth request (frame 15) raises it; the sixth, 60 ms later, again has five within 1500 ms.
        EXPECT_EQ(f.input.agressivelyTryingToBoost, f.frame == 15 || f.frame == 18);
        EXPECT_LE(f.input.lastBoostInputs.size(), 4u);
    }
    EXPECT_EQ(controller.activated.size(), 6u);
    EXPECT_EQ(controller.aggressiveCalls, 2);
}

TEST_F(PlayerInputTest, DesktopKeysDriveUntilTheMouseIsDown) {
    settings().steeringModeSetting = Mode::TOUCHTILT;
    script->keyHold(0, Key::Up, 1)  // a short press on the arrow...
        .keyDown(2, Key::W)         // ...and one on W 40 ms later: a double tap
        .keyDown(3, Key::D)
        .keyDown(4, Key::S)         // brake wins over throttle
        .keyDown(5, Key::Space)
        .touchBegin(6, 0, kRightHalf);  // the mouse takes over, the keys lean the phone
    engine().runFrames(7);

    EXPECT_EQ(frame(0).input.input_Method, Method::KEYBOARD);
    EXPECT_TRUE(frame(0).input.gotNewKeyboardInput);
    EXPECT_EQ(frame(0).input.acceleration_Raw, 1.0f);
    // No key and no touch: the touch controls' coasting.
    EXPECT_EQ(frame(1).input.input_Method, Method::TILTING);
    EXPECT_EQ(frame(1).input.acceleration_Raw, 0.0f);
    EXPECT_TRUE(frame(2).input.hasToStartBoosting);
    EXPECT_EQ(controller.activated.size(), 1u);
    EXPECT_NEAR(frame(3).input.turn, kFirstEase, 1e-6f);
    EXPECT_EQ(frame(4).input.acceleration_Raw, -1.0f);
    EXPECT_FALSE(frame(4).input.drifting);
    EXPECT_TRUE(frame(5).input.drifting);
    EXPECT_EQ(frame(5).input.deviceTilt_DEG, 0.0f);

    const VehicleInput& mouse = frame(6).input;
    EXPECT_EQ(mouse.input_Method, Method::TILTING);
    EXPECT_EQ(mouse.acceleration_Raw, 1.0f);
    EXPECT_FALSE(mouse.drifting);  // one pointer cannot hold both halves
    EXPECT_FALSE(mouse.gotNewKeyboardInput);
}

// ReadInput with every source given, for exact values and times.
class ReadInputTest : public ::testing::Test {
protected:
    void read(int64_t now_ms, float frameTime_s = 0.02f, RaceParticipant* participant = nullptr) {
        VehicleInput::ReadInput(in, participant, state, settings, frameTime_s, now_ms);
    }
    VehicleInput in;
    engine::InputState state;
    Settings settings;
};

TEST_F(ReadInputTest, TiltCurve) {
    using R = Settings::SteeringResponsivenessSetting;
    struct Case {
        R responsiveness;
        float ax;  // g
        float turn, deviceTilt;
    };
    const Case cases[] = {
        {R::MEDIUM, 0.0f, 0.0f, 0.0f},
        {R::MEDIUM, 0.5f / 3.6f, 0.65f, 0.65f},     // k ax = 0.5
        {R::MEDIUM, 0.9f / 3.6f, 0.81f, 0.81f},     // the peak below 1
        {R::MEDIUM, -0.9f / 3.6f, -0.81f, -0.81f},  // left is the mirror image
        {R::MEDIUM, 1.0f / 3.6f, 0.8f, 0.8f},       // from 1 the factor is 0.8
        {R::MEDIUM, 1.2f / 3.6f, 0.96f, 0.96f},     // still below 1
        {R::MEDIUM, 1.25f / 3.6f, 1.0f, 1.0f},      // saturated
        {R::MEDIUM, 2.0f / 3.6f, 1.0f, 1.6f},       // the unclamped value goes on
        {R::LOW, 0.25f, 0.7875f, 0.7875f},          // k = 3
        {R::HIGH, 0.25f, 0.88f, 0.88f},             // k = 4.4
        {R::HIGH, -0.5f, -1.0f, -1.76f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "responsiveness " << static_cast<int>(c.responsiveness) << ", ax " << c.ax);
        settings.steeringResponsivenessSetting = c.responsiveness;
        state.setAccelerationX(c.ax);
        read(1000);
        EXPECT_NEAR(in.turn, c.turn, 1e-5f);
        EXPECT_NEAR(in.deviceTilt_DEG, c.deviceTilt, 1e-5f);
    }
}

TEST_F(ReadInputTest, BrokenAccelerometerReadingSteersStraight) {
    state.setAccelerationX(std::numeric_limits<float>::quiet_NaN());
    read(1000);
    EXPECT_EQ(in.turn, 0.0f);
    EXPECT_EQ(in.deviceTilt_DEG, 0.0f);
}

TEST_F(ReadInputTest, TouchOnTheMiddleLineCountsAsLeft) {
    state.touchDown(1, {640.0f, 100.0f});
    read(1000);
    EXPECT_EQ(in.acceleration_Raw, -1.0f);
    state.touchMove(1, {641.0f, 100.0f});
    read(1020);
    EXPECT_EQ(in.acceleration_Raw, 1.0f);
}

TEST_F(ReadInputTest, AggressiveWindowIsFifteenHundredMillisecondsExclusive) {
    // A W press at each time; a press less than 300 ms after the previous one is a request.
    auto pressAt = [this](int64_t t) {
        state.pressKey(Key::W);
        read(t);
        const bool raised = in.agressivelyTryingToBoost;
        state.releaseKey(Key::W);
        read(t + 1);
        EXPECT_FALSE(in.agressivelyTryingToBoost) << "the flag lasts one frame";
        return raised;
    };
    for (int64_t lastPress : {1699, 1700}) {
        SCOPED_TRACE(lastPress);
        in = VehicleInput();
        const int64_t base = 10000 * (lastPress - 1698);
        // Requests at 200, 400, 600 and 800, then a fresh press at 1400 and its double tap.
        for (int64_t t : {0, 200, 400, 600, 800, 1400}) EXPECT_FALSE(pressAt(base + t));
        EXPECT_EQ(pressAt(base + lastPress), lastPress - 200 < 1500);
        EXPECT_EQ(in.lastBoostInputs.size(), 4u);
    }
}

TEST_F(ReadInputTest, ButtonsWithoutParticipantReadNothing) {
    settings.steeringModeSetting = Settings::SteeringModeSetting::ALLBUTTONS;
    in.acceleration_Raw = 1.0f;
    in.acceleration_Smoothed = 0.7f;
    in.turn = -0.4f;
    in.drifting = true;
    in.agressivelyTryingToBoost = true;  // left over from a tilt frame before the mode changed
    read(1000);
    EXPECT_EQ(in.acceleration_Raw, 0.0f);
    EXPECT_EQ(in.acceleration_Smoothed, 0.0f);
    EXPECT_EQ(in.turn, 0.0f);
    EXPECT_FALSE(in.drifting);
    EXPECT_FALSE(in.hasToStartBoosting);
    EXPECT_FALSE(in.agressivelyTryingToBoost);
    EXPECT_EQ(in.input_Method, Method::KEYBOARD);
    EXPECT_EQ(in.timeOfLastRawAccelerationChange, 1000);
}

TEST_F(ReadInputTest, PausedFramesDoNotEase) {
    state.touchDown(1, {1000.0f, 100.0f});
    read(1000, 0.0f);
    EXPECT_EQ(in.acceleration_Raw, 1.0f);
    EXPECT_EQ(in.acceleration_Smoothed, 0.0f);
}

}  // namespace
