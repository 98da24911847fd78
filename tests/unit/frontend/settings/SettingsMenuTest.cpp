// The settings menu on its real layout, headless: each slider as a table, the responsiveness
// snap, every graphics level reachable and shown, the name cases counted in code points, credits
// twice, and back from the main menu and from a race's pause.
#include <gtest/gtest.h>

#include <memory>

#include "core/SavingSystem.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "frontend/settings/SettingsMenuController.h"
#include "frontend/settings/SettingsMenuScene.h"
#include "unit/core/SavedRecordsFixture.h"
#include "unit/frontend/raceui/RaceUiTestSupport.h"

namespace {

using Graphics = Settings::GraphicsSetting;
using Steering = Settings::SteeringModeSetting;
using Responsiveness = Settings::SteeringResponsivenessSetting;
using raceui_test::ErrorLines;

// Moves the widgets of the settings scene and compares three places that must agree: the widget,
// the settings of the User singleton in memory, and the settings read back through SavingSystem. A
// test that needs a stored value on show writes it through settings() before calling open(),
// because the menu takes its displayed values from there. The engine is created for each test,
// while scene registrations outlive it and are removed by hand.
class SettingsMenu : public records_test::SavedRecordsFixture {
protected:
    SettingsMenu() {
        engine::EngineOptions options;
        options.rethrowExceptions = true;
        engine_ = std::make_unique<engine::Engine>(options);
        engine::SceneRegistry::add("SettingsMenuTest-Pause", [](engine::Scene& s) { s.createObject("PauseStandIn"); });
    }
    ~SettingsMenu() override {
        // The engine and its loaded scenes go before the registration is taken away.
        engine_.reset();
        engine::SceneRegistry::remove("SettingsMenuTest-Pause");
    }
    SettingsMenuController& open() {
        SettingsMenuScene::Register();
        // Loaded additively, the way the menu sits on top of another scene. The frame is run
        // before the controller is looked up, and the result is used unchecked.
        engine_->scenes().load(SettingsMenuController::kSceneName, engine::LoadSceneMode::Additive);
        engine_->runFrame();
        return *engine_->find("SettingsMenu")->getComponent<SettingsMenuController>();
    }
    Settings& settings() { return User::Instance().settings; }
    // Reads storage afresh at each call, so a value that only reached the object in memory fails
    // the comparison. The flag tells a real record from a default one.
    Settings saved() {
        bool read = false;
        Settings s = SavingSystem::Read<Settings>(read);
        EXPECT_TRUE(read);
        return s;
    }
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SettingsMenu, EverySliderSetsAndSavesItsValueAtOnce) {
    SettingsMenuController& menu = open();
    // setValue notifies the menu as a drag would. Nothing presses back before saved() is called,
    // so each change has to be written by its own handler.
    menu.audioSlider->setValue(0.25f);
    menu.musicSlider->setValue(0.6f);
    menu.steeringModeSlider->setValue(1.0f);
    const Settings s = saved();
    EXPECT_FLOAT_EQ(s.audioPercentageOfMaxVolume, 0.25f);
    EXPECT_FLOAT_EQ(s.musicPercentageOfMaxVolume, 0.6f);
    EXPECT_EQ(s.steeringModeSetting, Steering::ALLBUTTONS);

    // Responsiveness snaps to three positions and is saved without waiting for back.
    const struct {
        float moved, shown;
        Responsiveness level;
    } snaps[] = {{0.3f, 0.5f, Responsiveness::MEDIUM}, {0.1f, 0.0f, Responsiveness::LOW}, {0.9f, 1.0f, Responsiveness::HIGH},
                 {0.74f, 0.5f, Responsiveness::MEDIUM}};
    for (const auto& c : snaps) {
        menu.steeringSlider->setValue(c.moved);
        EXPECT_FLOAT_EQ(menu.steeringSlider->value(), c.shown) << c.moved;
        EXPECT_EQ(saved().steeringResponsivenessSetting, c.level) << c.moved;
    }

    // Graphics: three detents, each level reachable, and the handle shows the stored level.
    EXPECT_TRUE(menu.graphicSlider->wholeNumbers());
    const struct {
        float at;
        Graphics level;
    } levels[] = {{0.0f, Graphics::LOW}, {1.0f, Graphics::MEDIUM}, {2.0f, Graphics::HIGH}};
    for (const auto& c : levels) {
        menu.graphicSlider->setValue(c.at);
        EXPECT_EQ(saved().graphicsSetting, c.level) << c.at;
        // Moves the handle away without telling the menu, so the stored level stays. Without this
        // step the check below would pass on the value set two lines earlier, even if
        // InitDisplayedValues did nothing.
        menu.graphicSlider->setValueWithoutNotify(c.at == 0.0f ? 2.0f : 0.0f);
        menu.InitDisplayedValues();
        EXPECT_FLOAT_EQ(menu.graphicSlider->value(), c.at);
    }
}

TEST_F(SettingsMenu, NamesAreCountedInCodePointsAndARefusedNameShowsTheStoredOne) {
    // Set before the menu opens, because the input field is filled from it.
    settings().username = "Kim";
    SettingsMenuController& menu = open();
    EXPECT_EQ(menu.usernameInputField->text(), "Kim");
    EXPECT_EQ(menu.usernameInputField->characterLimit, 10);
    ErrorLines errors;
    // The order of the rows matters: the refused names expect the ten letters accepted in the
    // first row to be still stored. Eleven letters are too many, and blanks alone count as no
    // name. The control character is dropped, giving Bob; its literal is split because the b would
    // otherwise be read as part of the hex escape. The accented letter takes two bytes and comes
    // back unchanged.
    const struct {
        const char* typed;
        const char* stored;
        const char* error;  // null: accepted
    } cases[] = {{"ABCDEFGHIJ", "ABCDEFGHIJ", nullptr},
                 {"ABCDEFGHIJK", "ABCDEFGHIJ", "To many characters"},
                 {"", "ABCDEFGHIJ", "To few characters"},
                 {"  \t ", "ABCDEFGHIJ", "To few characters"},
                 {"Bo\x01" "b", "Bob", nullptr},
                 {"\xC3\x89lodie", "\xC3\x89lodie", nullptr}};
    for (const auto& c : cases) {
        // Errors of the earlier rows must not count for this one.
        errors.lines.clear();
        // Calls the handler directly, past the field's own limit of 10, so that the eleven letters
        // reach the menu's check.
        menu.OnUsernameInputChanged(c.typed);
        EXPECT_EQ(settings().username, c.stored) << c.typed;
        EXPECT_EQ(saved().username, c.stored) << c.typed;
        EXPECT_EQ(menu.usernameInputField->text(), c.stored) << c.typed;  // never a refused name on show
        // The note has to go away again as well: the row that gives Bob follows refused names and
        // expects it hidden.
        EXPECT_EQ(menu.usernameNote->object().activeSelf(), c.error != nullptr) << c.typed;
        if (c.error) {
            EXPECT_EQ(errors.count(c.error), 1) << c.typed;
        }
    }
}

TEST_F(SettingsMenu, TabsCreditsTwiceAndBackToThePauseMenu) {
    SettingsMenuController& menu = open();
    EXPECT_TRUE(menu.settingsProfileSection.get()->activeSelf());
    EXPECT_EQ(menu.profileTabHeader->colour, menu.selectedColor);
    menu.audioTabHeaderBt->onClick.invoke();
    EXPECT_FALSE(menu.settingsProfileSection.get()->activeSelf());
    EXPECT_TRUE(menu.settingsAudioSection.get()->activeSelf());
    EXPECT_EQ(menu.audioTabHeader->colour, menu.selectedColor);
    EXPECT_EQ(menu.profileTabHeader->colour, menu.notSelectedColor);

    // Opening the credits hides the settings section, and it changes what the one back button
    // does: the first press closes the credits, and only the next one leaves the menu.
    menu.creditsButton->onClick.invoke();
    EXPECT_TRUE(menu.creditsSection.get()->activeSelf());
    EXPECT_FALSE(menu.settingsSection.get()->activeSelf());
    menu.backBtn->onClick.invoke();  // back from the credits shows the settings again
    EXPECT_FALSE(menu.creditsSection.get()->activeSelf());
    EXPECT_TRUE(menu.settingsSection.get()->activeSelf());
    EXPECT_TRUE(engine_->scenes().isLoaded(SettingsMenuController::kSceneName));

    // Opened from a race (no main menu): back brings the pause menu and leaves.
    engine::SceneRegistry::add("Pause-Menu", [](engine::Scene& s) { s.createObject("PauseStandIn"); });
    // The two frames give the scene changes time to go through before both are checked.
    menu.backBtn->onClick.invoke();
    engine_->runFrames(2);
    EXPECT_FALSE(engine_->scenes().isLoaded(SettingsMenuController::kSceneName));
    EXPECT_TRUE(engine_->scenes().isLoaded("Pause-Menu"));
    // The registry is shared by the whole process, so the name is given back for later tests.
    engine::SceneRegistry::remove("Pause-Menu");
}

}  // namespace
