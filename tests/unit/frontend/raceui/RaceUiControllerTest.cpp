// The race interface's per-frame rules, fades, warning, buttons and countdown, headless over a
// fake race.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "frontend/raceui/BoostBar.h"
#include "frontend/raceui/Countdown.h"
#include "frontend/raceui/CutOutMaskUi.h"
#include "frontend/raceui/InfoText.h"
#include "frontend/raceui/WrongDirectionWarning.h"
#include "unit/frontend/raceui/RaceUiTestSupport.h"

namespace {

using raceui_test::ErrorLines;
using raceui_test::RaceUiFixture;
using Mode = Settings::SteeringModeSetting;

// Step that runSeconds assumes when it turns a duration into a number of frames.
constexpr float kFrame_s = 0.02f;  // a headless frame

// Adds running by time to the shared fixture. The tests follow its order: open() loads the scenes,
// startRace() supplies a player, and then frames are run before anything is read.
class RaceUi : public RaceUiFixture {
protected:
    // Rounds to whole frames, so 0.96 s runs 48 frames, while 2/3 s runs 33 frames and covers only
    // 0.66 s.
    void runSeconds(double seconds) { engine_->runFrames(static_cast<int>(std::lround(seconds / kFrame_s))); }
};

TEST(RaceUiSpeed, KilometresPerHourRoundHalvesToEven) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The conversion is speed times 3.6. The ties show the rounding: 1.25 gives 4.5 and goes to 4,
    // 3.75 gives 13.5 and goes to 14. -0.05 gives -0.18, which must read "0" without a minus sign,
    // and values that are not finite also read "0".
    const struct {
        float speed_mps;
        const char* shown;
    } cases[] = {{0.0f, "0"},   {-0.05f, "0"},  {10.0f, "36"},   {-5.0f, "-18"}, {1.25f, "4"},
                 {3.75f, "14"}, {-1.25f, "-4"}, {27.78f, "100"}, {nan, "0"},     {inf, "0"}};
    for (const auto& c : cases) EXPECT_EQ(RaceUiController::SpeedText(c.speed_mps), c.shown) << c.speed_mps;
}

// The inverted mask draws where the mask beneath it did not: stencil comparison "not equal".
TEST_F(RaceUi, CutOutMaskDrawsOutsideTheMask) {
    auto& holder = engine_->createObject("Cut");
    auto& cut = holder.addComponent<CutOutMaskUi>();
    EXPECT_EQ(cut.materialForRendering()->getInt("_StencilComp"), CutOutMaskUi::kStencilNotEqual);
    // The default material is shared, so the component must put its stencil setting on a material
    // of its own.
    EXPECT_FALSE(engine::UiMaterial::defaultMaterial()->hasInt("_StencilComp"));  // the base stays as it was
}

TEST_F(RaceUi, HiddenWithoutAPlayerThenShowsSpeedPlaceAndLaps) {
    RaceUiController& hud = open();
    // Frames run before any race exists, so the controller has to cope with a null race.
    engine_->runFrames(2);
    EXPECT_FALSE(hud.IsShown());  // no race yet
    RaceParticipant& p = startRace(3);
    engine_->runFrame();
    EXPECT_TRUE(hud.IsShown());
    EXPECT_EQ(text("T_TotalLaps"), "3");

    // Speeds are shown in km/h with their sign: -5 m/s becomes -18 and 30 m/s becomes 108.
    const struct {
        float speed_mps;
        int rank, lap;
        const char *speed, *place, *currentLap;
    } frames[] = {{0.0f, 1, 1, "0", "1. Place", "1"},  // standing
                  {-5.0f, 2, 1, "-18", "2. Place", "1"},  // reversing
                  {30.0f, 3, 2, "108", "3. Place", "2"}};
    for (const auto& f : frames) {
        car.forwardSpeed = f.speed_mps;
        p.currentRank = f.rank;
        p.lap_displayed = f.lap;
        engine_->runFrame();
        EXPECT_EQ(text("T_Speed"), f.speed);
        EXPECT_EQ(text("T_Rank"), f.place);
        EXPECT_EQ(text("T_CurrentLap"), f.currentLap);
    }
    // A restart makes a new race: the interface takes its new player.
    RaceParticipant& again = startRace(2);
    // The new race was built while the old one still existed, so the two players have different
    // addresses and a stale pointer would fail the comparison below. The old race is gone by now,
    // so p must not be used from here on.
    engine_->runFrames(2);
    EXPECT_EQ(hud.MainPlayer(), &again);
    EXPECT_EQ(text("T_TotalLaps"), "2");
}

TEST_F(RaceUi, EitherBrakeButtonBrakesAndTheButtonsDriveOnlyInButtonMode) {
    // The mode is passed to open() because it has to be in the settings before the interface scene
    // loads.
    RaceUiController& hud = open(Mode::ALLBUTTONS);
    RaceParticipant& p = startRace();
    engine_->runFrame();
    ASSERT_TRUE(engine_->find("OnScreenControls")->activeSelf());

    // The second argument is the pointer's id. Each finger needs its own, so that lifting one
    // leaves the others down.
    ui.pointerDown(*engine_, 1, centreOf("Brake1Button"));
    engine_->runFrame();
    EXPECT_TRUE(p.buttonInputBrake);
    ui.pointerDown(*engine_, 2, centreOf("Brake2Button"));
    // Lifted only after the second finger is down and before the next frame, so the brake input
    // has to combine both buttons rather than follow the last event.
    ui.pointerUp(*engine_, 1, centreOf("Brake1Button"));
    engine_->runFrame();
    EXPECT_TRUE(p.buttonInputBrake);  // the other one still holds it
    ui.pointerUp(*engine_, 2, centreOf("Brake2Button"));
    ui.pointerDown(*engine_, 3, centreOf("LeftButton"));
    ui.pointerDown(*engine_, 4, centreOf("Item2Button"));
    engine_->runFrame();
    EXPECT_FALSE(p.buttonInputBrake);
    EXPECT_TRUE(p.buttonInputLeft);
    EXPECT_FALSE(p.buttonInputRight);
    EXPECT_TRUE(p.buttonInputItem);
    EXPECT_FALSE(p.buttonInputDrift);  // never written here
    // All fingers are up before the mode changes, so inputs that are true later can't come from a
    // held button.
    ui.pointerUp(*engine_, 3, centreOf("LeftButton"));
    ui.pointerUp(*engine_, 4, centreOf("Item2Button"));

    // Tilt mode: no panel, and the inputs stay as the controls left them.
    User::Instance().settings.steeringModeSetting = Mode::TOUCHTILT;
    // Applies the changed setting to the interface that is already open.
    hud.SetOnScreenControls();
    EXPECT_EQ(engine_->find("OnScreenControls"), nullptr);  // switched off
    // Set by hand with no button pressed. A controller that still copied its buttons would reset
    // both to false within the next two frames.
    p.buttonInputBrake = true;
    p.buttonInputLeft = true;
    engine_->runFrames(2);
    EXPECT_TRUE(p.buttonInputBrake);
    EXPECT_TRUE(p.buttonInputLeft);
}

TEST_F(RaceUi, WrongWayWarnsAfterMoreThanASecondAndVanishesAtOnce) {
    open();
    RaceParticipant& p = startRace();
    engine_->runFrame();
    auto* warning = engine_->find("WrongDirectionWarning")->getComponent<WrongDirectionWarning>();
    placeCar(p, false);
    // 48 frames, just short of the one second limit; the 5 frames that follow bring the total to
    // 1.06 s.
    runSeconds(0.96);
    EXPECT_FALSE(warning->IsBlinking());
    EXPECT_EQ(alphaOf("WrongDirectionWarning"), 0.0f);
    runSeconds(0.1);
    EXPECT_TRUE(warning->IsBlinking());
    // Each starts at the opposite end of the alpha range, so the first sample replaces them and
    // only observed values remain.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 100; ++i) {  // the rest of three seconds: it blinks
        engine_->runFrame();
        lowest = std::min(lowest, alphaOf("WrongDirectionWarning"));
        highest = std::max(highest, alphaOf("WrongDirectionWarning"));
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);

    placeCar(p, true);
    // A single frame has to be enough: the warning goes straight to alpha 0 with no fade.
    engine_->runFrame();
    EXPECT_FALSE(warning->IsBlinking());
    EXPECT_EQ(alphaOf("WrongDirectionWarning"), 0.0f);
    placeCar(p, false);  // the timer started again from zero
    // 45 frames stay below the limit only if facing the right way cleared the timer. Time kept
    // from the first spell would start the blinking at once.
    runSeconds(0.9);
    EXPECT_FALSE(warning->IsBlinking());
}

TEST_F(RaceUi, ASecondInfoTextTakesOverTheRunningFade) {
    RaceUiController& hud = open();
    startRace();
    engine_->runFrame();
    hud.ShowInfoText("Picked up a boost.");
    runSeconds(1.0);
    EXPECT_GT(alphaOf("InfoText"), 0.4f);
    // Arrives 1 s into the first fade. It replaces the text but doesn't restart the clock, so it
    // disappears about 4 s after the first text, not 4 s after its own call.
    hud.ShowInfoText("Picked up a rocket.");
    EXPECT_EQ(text("T_Info"), "Picked up a rocket.");
    runSeconds(2.8);  // 3.8 s after the first
    EXPECT_EQ(text("T_Info"), "Picked up a rocket.");
    EXPECT_GT(alphaOf("InfoText"), 0.0f);
    runSeconds(0.3);  // the one fade is over 4 s after the first text
    EXPECT_EQ(text("T_Info"), "");
    EXPECT_EQ(alphaOf("InfoText"), 0.0f);
    // The finished fade must clear its task as well as the text.
    EXPECT_FALSE(engine_->find("InfoText")->getComponent<InfoText>()->showInfoTextTask.has_value());

    // Paused, the fade stands still.
    hud.ShowInfoText("Rocket missed.");
    runSeconds(1.0);
    engine_->setTimeScale(0.0f);
    engine_->runFrame();  // the step already counted before the pause shows
    const float before = alphaOf("InfoText");
    // Runs 50 frames, since runSeconds counts frames and ignores the time scale. Scaled time
    // doesn't advance, so the alpha has to stay exactly equal.
    runSeconds(1.0);
    EXPECT_EQ(alphaOf("InfoText"), before);
    engine_->setTimeScale(1.0f);
}

TEST_F(RaceUi, BoostBarFollowsTheBoostAndTheRocketIndicatorTheRocket) {
    open();
    RaceParticipant& p = startRace();
    engine_->runFrames(2);  // the first frame only finds the player
    // Both objects start switched off, and find() doesn't return inactive objects.
    engine::SceneObject* bar = engine_->findIncludingInactive("BoostBar");
    engine::SceneObject* rocket = engine_->findIncludingInactive("MissileIndicator");
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FALSE(rocket->activeSelf());

    auto screenX = [&](const char* name) {
        // Layout is redone before reading, so the corners reflect what the last frame changed.
        ui.layout(*engine_);
        return engine_->find(name)->getComponent<engine::RectTransform>()->worldCorners()[0].x;
    };
    // Holding a boost is enough to show the bar; no effect has to be running.
    p.currentItemReadyForUse = ItemType::BOOST_SPEED;  // held, not used yet
    p.currentBoostFillState = 1.0f;
    engine_->runFrame();
    EXPECT_TRUE(bar->activeSelf());
    const float fillLeft = screenX("BoostBarFill");
    const float width = engine_->find("BoostBarMask")->getComponent<engine::RectTransform>()->size().x;
    // At a full boost the mask lies exactly over the fill. This left edge is the reference for the
    // shifts below.
    EXPECT_NEAR(screenX("BoostBarMask"), fillLeft, 0.01f);

    p.currentBoostFillState = 0.5f;
    engine_->runFrame();
    // The mask moves left by the missing share of its width: half at 0.5, three quarters at 0.25.
    EXPECT_NEAR(screenX("BoostBarMask"), fillLeft - 0.5f * width, 0.01f);
    EXPECT_NEAR(screenX("BoostBarFill"), fillLeft, 0.01f);  // the fill stays put

    // Boosting, a rocket picked up: both show until the boost ends.
    p.currentItemConsequenceOnMe = ItemConsequence::BOOST_SPEED;
    // The held item is now a rocket, so only the running boost effect keeps the bar visible.
    p.currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
    p.currentBoostFillState = 0.25f;
    engine_->runFrame();
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_TRUE(rocket->activeSelf());
    EXPECT_NEAR(screenX("BoostBarMask"), fillLeft - 0.75f * width, 0.01f);
    p.currentItemConsequenceOnMe = ItemConsequence::NONE;
    engine_->runFrame();
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(rocket->activeSelf());
}

TEST_F(RaceUi, AMissingObjectIsLoggedOnceAtStart) {
    // Registered again under the name that open() loads, so this must come before open(). The
    // renaming follows Build and is done before the controller looks its objects up.
    engine::SceneRegistry::add("RaceUiTest-UI", [](engine::Scene& scene) {
        RaceUiScene::Build(scene);
        engine::Engine::current().find("T_Speed")->setName("SomethingElse");
        engine::Engine::current().find("Countdown")->setName("NoCountdown");
    });
    // Has to exist before open(), because the lookup errors are logged while the interface starts.
    ErrorLines errors;
    RaceUiController& hud = open();
    startRace();
    engine_->runFrames(5);
    EXPECT_EQ(errors.count("speedTextGo not found"), 1);
    // The spelling must match the logged line exactly, as count() compares whole lines.
    EXPECT_EQ(errors.count("CountownGO not found"), 1);
    // Of the five frames, the first only finds the player, which leaves four that try to write the
    // speed.
    EXPECT_EQ(errors.count("Wasn't able to update speed"), 4);  // every frame with a player
    EXPECT_EQ(errors.count("rankGo not found"), 0);
    hud.ShowCountdown(4000);  // without its object a countdown shows nothing, and nothing breaks
    engine_->runFrame();
}

// One moment of the countdown, in seconds from its start, and what should be seen and heard then.
// The pitch is compared only when a beep is expected.
struct CountdownProbe {
    double at_s;
    const char* digit;
    bool beeping;
    bool high;
};

TEST_F(RaceUi, CountdownShowsItsDigitsWithBeepsAndEndsEvenWhenLate) {
    RaceUiController& hud = open();
    Countdown& countdown = *engine_->find("Countdown")->getComponent<Countdown>();
    engine::AudioSource& beep = *engine_->find("Countdown")->getComponent<engine::AudioSource>();
    // Both clips must be loaded, or the clip comparisons below could match null with null.
    ASSERT_TRUE(countdown.beepLow && countdown.beepHigh);
    ASSERT_NE(beep.outputGroup(), nullptr);
    EXPECT_EQ(beep.outputGroup()->path(), "Master/Interface") << "beeps are not car sounds: pause leaves them alone";

    // 4000 ms: T = 4/3 s per digit, the high beep from 2.97 T (3.96 s) for T.
    const double T = 4.0 / 3.0;
    // Times must ascend, because the loop runs only the difference to the previous one. They keep
    // clear of the changes: 2.9 T is still silent, and the high beep starts at 2.97 T.
    const CountdownProbe probes[] = {
        {0.3 * T, "3", true, false},  {0.8 * T, "3", false, false}, {1.3 * T, "2", true, false},
        {2.5 * T, "1", true, false},  {2.9 * T, "1", false, false}, {3.1 * T, "GO!", true, true},
        {3.9 * T, "GO!", true, true},
    };
    hud.ShowCountdown(4000);
    double now = 0.0;
    for (const auto& probe : probes) {
        // Each step is rounded on its own and the error adds up: the last probe, due at 5.2 s, is
        // reached after 259 frames, or 5.18 s.
        runSeconds(probe.at_s - now);
        now = probe.at_s;
        EXPECT_EQ(text("T_Countdown"), probe.digit) << probe.at_s;
        EXPECT_EQ(beep.isPlaying(), probe.beeping) << probe.at_s;
        if (probe.beeping) {
            EXPECT_EQ(beep.clip(), probe.high ? countdown.beepHigh : countdown.beepLow) << probe.at_s;
        }
    }
    EXPECT_GT(alphaOf("Countdown"), 0.0f);
    runSeconds(4.1 * T - now);  // "GO!" fades out over the fourth T
    EXPECT_FALSE(countdown.IsRunning());
    EXPECT_FALSE(beep.isPlaying());
    EXPECT_EQ(alphaOf("Countdown"), 0.0f);

    // A start message that came late: "GO!" with the high beep, and over soon.
    for (int64_t late_ms : {0, -500}) {
        hud.ShowCountdown(late_ms);
        engine_->runFrames(3);
        EXPECT_EQ(text("T_Countdown"), "GO!") << late_ms;
        EXPECT_TRUE(beep.isPlaying()) << late_ms;
        EXPECT_EQ(beep.clip(), countdown.beepHigh) << late_ms;
        runSeconds(1.0);
        EXPECT_FALSE(countdown.IsRunning()) << late_ms;
        EXPECT_EQ(alphaOf("Countdown"), 0.0f) << late_ms;
    }
}

TEST_F(RaceUi, TheCKeyShowsACountdown) {
    open();
    startRace();
    engine_->runFrame();
    // Scripted keys are tied to frame numbers, so the press is placed relative to the current one.
    // It is released a frame later, and three frames cover both.
    const int64_t f = engine_->time().frameCount;
    script->keyDown(f, engine::Key::C).keyUp(f + 1, engine::Key::C);
    engine_->runFrames(3);
    EXPECT_TRUE(engine_->find("Countdown")->getComponent<Countdown>()->IsRunning());
    EXPECT_EQ(text("T_Countdown"), "3");
}

}  // namespace
