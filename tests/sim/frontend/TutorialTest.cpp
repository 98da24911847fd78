// The tutorial on its real track scene, headless: the name page, the six pages with their slow
// motion (time scale, car pitch and car volume), the skip question, one page per trigger, and
// the exit, which keeps the player's own steering mode.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/SavingSystem.h"
#include "core/User.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/audio/AudioController.h"
#include "frontend/tutorial/TutorialCheckpoint.h"
#include "frontend/tutorial/TutorialController.h"
#include "support/UiSceneFixture.h"
#include "vehicles/Item.h"
#include "vehicles/Vehicle.h"

namespace {

using Page = TutorialCheckpointType;
using Mode = Settings::SteeringModeSetting;

constexpr float kLevel = 0.8f;  // the saved car-sound level

class Tutorial : public testsupport::UiSceneFixture {
protected:

    // Saved settings of a player in button mode, with or without a name, then the tutorial scene.
    TutorialController& start(const std::string& name) {
        Settings& settings = User::Instance().settings;
        settings.steeringModeSetting = Mode::ALLBUTTONS;
        settings.username = name;
        settings.audioPercentageOfMaxVolume = kLevel;
        EXPECT_TRUE(SavingSystem::Save(settings));
        engine().scenes().load("Alpha_Map_005_Tutorial");
        AudioController::Create();
        TutorialController* t = nullptr;
        runUntil([&] {
            engine::SceneObject* o = engine().find(TutorialController::kObjectName);
            t = o ? o->getComponent<TutorialController>() : nullptr;
            return t && t->Started();
        });
        EXPECT_NE(t, nullptr);
        return *t;
    }

    void runUntil(const std::function<bool()>& done, int limit = 1500) {
        for (int i = 0; i < limit && !done(); ++i) engine().runFrame();
        ASSERT_TRUE(done()) << "not reached within " << limit << " frames";
    }

    void tap(const char* name) { tapElement(name, 1); }

    float timeScale() { return engine().time().timeScale; }
    float parameter(const char* name) {
        float v = -1000.0f;
        AudioController* audio = AudioController::Instance();
        EXPECT_TRUE(audio && audio->masterMixer && audio->masterMixer->getFloat(name, v)) << name;
        return v;
    }
    float pitch() { return parameter(AudioController::kCarPitchParameter); }
    float volume_dB() { return parameter(AudioController::kCarVolumeParameter); }

    RaceParticipant& player() {
        return *engine().find("RaceController")->getComponent<RaceController>()->currentRace()->FindPlayer();
    }
    Vehicle& car() { return *dynamic_cast<Vehicle*>(player().vehicle.get()); }
    std::string gameText() { return engine().findIncludingInactive("GameScreenInfoText")->getComponent<engine::Text>()->text(); }

    // A field of a saved record as the file holds it.
    nlohmann::json savedField(const char* file, const char* field) {
        std::ifstream in(engine::storage::DataFolder::file("storage", file));
        const auto json = nlohmann::json::parse(in, nullptr, false);
        return json.is_object() && json.contains(field) ? json[field] : nlohmann::json();
    }

    void hold(engine::Key key, int frames) {
        const int64_t f = engine().time().frameCount;
        script->keyHold(f, key, frames);
        engine().runFrames(frames + 1);
    }

    // Until the slow-down has brought the game to a standstill.
    void untilStandstill() { runUntil([&] { return timeScale() == 0.0f; }, 400); }

};

TEST_F(Tutorial, NoScreenShowsWhileTheStartWaitsForTheRace) {
    engine().scenes().load("Alpha_Map_005_Tutorial");
    engine().runFrame();
    const engine::SceneObject* o = engine().find(TutorialController::kObjectName);
    ASSERT_NE(o, nullptr);
    ASSERT_FALSE(o->getComponent<TutorialController>()->Started()) << "the start no longer waits: nothing to check";
    for (const char* name : {"IntroScreen", "HelpScreen", "GameScreen", "SideSeparationLine", "SkipTutorialButton",
                             "ExitButton", "ContinueButtonIntroScreen", "ContinueButtonHelpScreen"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(shown(name));
    }
}

TEST_F(Tutorial, ANewPlayerNamesThemselfAndGoesThroughEveryPageToTheExit) {
    TutorialController& t = start("");
    EXPECT_EQ(t.CurrentIntroState(), IntroState::NAME);
    EXPECT_TRUE(shown("NameIntro"));
    EXPECT_FALSE(shown("ContinueButtonIntroScreen"));  // nothing typed yet
    EXPECT_EQ(User::Instance().settings.steeringModeSetting, Mode::TOUCHTILT);  // the tutorial teaches tilt
    EXPECT_EQ(car().mode, VehicleMode::STANDING);

    tap("NameInputField");
    auto* field = engine().find("NameInputField")->getComponent<engine::InputField>();
    ASSERT_TRUE(field->isFocused());
    field->insertText("   ");
    EXPECT_FALSE(shown("ContinueButtonIntroScreen"));  // white space is no name
    field->insertText("\xC3\x89lodie\x01");
    EXPECT_TRUE(shown("ContinueButtonIntroScreen"));
    tap("ContinueButtonIntroScreen");
    EXPECT_EQ(User::Instance().settings.username, "\xC3\x89lodie");
    EXPECT_EQ(savedField("Settings.json", "username"), "\xC3\x89lodie");
    EXPECT_EQ(savedField("Settings.json", "steeringModeSetting"), 1);  // the player's mode, not tilt
    EXPECT_EQ(t.CurrentIntroState(), IntroState::TUTORIAL);

    // Accelerate: no slow motion; the car may go once the page is closed.
    tap("ContinueButtonIntroScreen");
    EXPECT_TRUE(shown("AccelerationHelp"));
    EXPECT_TRUE(shown("SideSeparationLine"));
    EXPECT_EQ(timeScale(), 1.0f);
    tap("ContinueButtonHelpScreen");
    EXPECT_EQ(car().mode, VehicleMode::RACING);
    EXPECT_EQ(gameText(), "Press right side to accelerate");
    EXPECT_TRUE(shown("SkipTutorialButton"));
    hold(engine::Key::Up, 120);
    ASSERT_GT(car().GetForwardSpeed(), 3.0f);

    // Brake: the game comes to a standstill, then holds 0.1 until the player brakes.
    t.NewCheckpointReached(Page::BREAKING);
    EXPECT_TRUE(shown("DecelerationHelp"));
    EXPECT_FALSE(shown("SkipTutorialButton"));
    engine().runFrames(5);
    EXPECT_LT(timeScale(), 1.0f);
    EXPECT_NEAR(pitch(), 0.5f * timeScale() + 0.5f, 0.05f);
    untilStandstill();
    EXPECT_EQ(volume_dB(), engine::kSilenceDecibels);
    tap("ContinueButtonHelpScreen");
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    EXPECT_FLOAT_EQ(pitch(), 0.75f);
    EXPECT_FLOAT_EQ(volume_dB(), engine::levelToDecibels(kLevel * 0.5f));
    // The skip question, answered No, gives back the slow motion that was in force.
    tap("SkipTutorialButton");
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown("QuestionPanel"));
    tap("NoButton");
    EXPECT_FALSE(shown("QuestionPanel"));
    EXPECT_TRUE(shown("GameScreen"));
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    hold(engine::Key::Down, 10);
    runUntil([&] { return timeScale() == 1.0f; });
    EXPECT_EQ(gameText(), "Perfect! Now continue following the track");
    EXPECT_FLOAT_EQ(pitch(), 1.0f);
    EXPECT_FLOAT_EQ(volume_dB(), engine::levelToDecibels(kLevel));

    // Steer: continued before the standstill, the speed-up starts from where the slow-down was.
    t.NewCheckpointReached(Page::STEERING);
    engine().runFrames(10);
    const float midway = timeScale();
    EXPECT_GT(midway, 0.1f);
    tap("ContinueButtonHelpScreen");
    EXPECT_GE(timeScale(), midway);
    float highest = 0.0f;
    runUntil([&] {
        highest = std::max(highest, timeScale());
        return timeScale() == 1.0f;
    });
    EXPECT_LE(highest, 1.0f);  // never above 1, not even for a frame

    // Item: boxes off, 0.02 until the boost in hand is used.
    player().currentItemReadyForUse = ItemType::BOOST_SPEED;
    t.NewCheckpointReached(Page::ITEM);
    EXPECT_EQ(engine().find("Items"), nullptr);
    untilStandstill();
    tap("ContinueButtonHelpScreen");
    EXPECT_FLOAT_EQ(timeScale(), 0.02f);
    EXPECT_FLOAT_EQ(pitch(), 0.75f);
    EXPECT_FLOAT_EQ(volume_dB(), engine::levelToDecibels(kLevel * 0.25f));
    engine().runFrames(20);
    EXPECT_FLOAT_EQ(timeScale(), 0.02f);
    player().currentItemReadyForUse = ItemType::NONE;  // used
    runUntil([&] { return timeScale() == 1.0f; });
    EXPECT_EQ(gameText(), "Good Job! Continue following the track.");

    // Drift: the speed-up at once, the check beside it.
    t.NewCheckpointReached(Page::DRIFT);
    untilStandstill();
    tap("ContinueButtonHelpScreen");
    runUntil([&] { return timeScale() == 1.0f; });
    EXPECT_EQ(gameText(), "To drift, press both sides at the same time while steering");

    // Finish: the item is taken away, the exit comes up, and leaving keeps the player's mode.
    player().currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
    t.NewCheckpointReached(Page::FINISH);
    EXPECT_EQ(player().currentItemReadyForUse, ItemType::NONE);
    EXPECT_EQ(gameText(), "");
    untilStandstill();
    tap("ContinueButtonHelpScreen");
    EXPECT_TRUE(shown("ExitButton"));
    EXPECT_FALSE(shown("SkipTutorialButton"));
    tap("ExitButton");
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(pitch(), 1.0f);
    EXPECT_TRUE(User::Instance().userInformation.hasPlayedBefore);
    EXPECT_EQ(savedField("UserInformation.json", "hasPlayedBefore"), true);
    EXPECT_EQ(User::Instance().settings.steeringModeSetting, Mode::ALLBUTTONS);
    EXPECT_EQ(savedField("Settings.json", "steeringModeSetting"), 1);
}

TEST_F(Tutorial, AStoredNameSkipsTheNamePageAndEachTriggerShowsItsPageOnce) {
    TutorialController& t = start("Kim");
    EXPECT_EQ(t.CurrentIntroState(), IntroState::TUTORIAL);
    EXPECT_TRUE(shown("TutorialIntro"));
    EXPECT_FALSE(shown("NameIntro"));
    tap("ContinueButtonIntroScreen");
    tap("ContinueButtonHelpScreen");

    // Four colliders of one car body in one step, then the same trigger again later.
    engine::SceneObject* trigger = engine().find("TutorialCheckpoint_STEERING");
    ASSERT_NE(trigger, nullptr);
    auto* checkpoint = trigger->getComponent<TutorialCheckpoint>();
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_EQ(checkpoint->type, Page::STEERING);
    const auto bodies = engine().findAllWithTag("Vehicle");
    ASSERT_FALSE(bodies.empty());
    engine::SceneObject& body = *bodies.front();
    for (int i = 0; i < 4; ++i) checkpoint->EnteredBy(body);
    EXPECT_EQ(t.HelpScreenState(), Page::STEERING);
    EXPECT_FALSE(trigger->activeSelf());
    untilStandstill();
    tap("ContinueButtonHelpScreen");
    runUntil([&] { return timeScale() == 1.0f; });
    checkpoint->EnteredBy(body);
    EXPECT_FALSE(shown("HelpScreen"));
    EXPECT_EQ(timeScale(), 1.0f);

    // Only a car opens a page.
    engine::SceneObject* item = engine().find("TutorialCheckpoint_ITEM");
    item->getComponent<TutorialCheckpoint>()->EnteredBy(*engine().find("MainCamera"));
    EXPECT_EQ(t.HelpScreenState(), Page::STEERING);

    // Without a boost in hand the item lesson is passed at once.
    item->getComponent<TutorialCheckpoint>()->EnteredBy(body);
    untilStandstill();
    tap("ContinueButtonHelpScreen");
    runUntil([&] { return timeScale() == 1.0f; });
    EXPECT_EQ(gameText(), "Good Job! Continue following the track.");
}

TEST_F(Tutorial, TheTrackPlacesBoostBoxesBeforeTheItemPage) {
    start("Kim");
    engine::SceneObject* boxes = engine().find("Items");
    ASSERT_NE(boxes, nullptr);
    ASSERT_GT(boxes->childCount(), 0u);
    for (const auto& box : boxes->children()) EXPECT_EQ(box->getComponent<Item>()->Type, ItemType::BOOST_SPEED);
}

}  // namespace
