/*
 * Connects the controls of the settings screen to the current user's settings. onStart first shows
 * the stored values, then attaches the handlers; from then on a change goes straight into the
 * shared Settings object and is saved at once. Sliders are translated to levels by thresholds, and
 * the positions shown at the start fall inside the matching ranges, so showing and reading agree.
 * The back button has two meanings, leaving the screen or closing the credits, and OnCreditButton
 * swaps its listener accordingly.
 */
#include "frontend/settings/SettingsMenuController.h"

#include "core/RaceController.h"
#include "core/SavingSystem.h"
#include "core/Settings.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Utf8.h"
#include "frontend/UserNameRule.h"
#include "frontend/audio/AudioController.h"
#include "frontend/menu/MenuPipeline.h"

namespace {

using Graphics = Settings::GraphicsSetting;
using Steering = Settings::SteeringModeSetting;
using Responsiveness = Settings::SteeringResponsivenessSetting;

// A reference to the user's own object, so a handler's change holds for the running game even if
// saving it fails.
Settings& settings() { return User::Instance().settings; }

void setActive(const engine::ObjectRef& ref, bool on) {
    if (engine::SceneObject* o = ref.get()) o->setActive(on);
}

// An empty reference counts as inactive. This is the object's own flag, not whether its parents
// are active.
bool isActive(const engine::ObjectRef& ref) {
    const engine::SceneObject* o = ref.get();
    return o && o->activeSelf();
}

}  // namespace

void SettingsMenuController::onStart() {
    // The stored values are shown before any handler listens, so showing them changes nothing.
    InitDisplayedValues();
    setActive(creditsSection, false);
    setActive(settingsSection, true);
    // One tab has to be chosen here, since SwitchSection is what hides the other three and colours
    // the headers.
    SwitchSection(settingsProfileSection, profileTabHeader);
    if (engine::Text* note = usernameNote.get()) note->object().setActive(false);

    if (engine::Button* b = creditsButton.get()) b->onClick.addListener([this] { OnCreditButton(); });
    if (engine::Button* b = backBtn.get()) b->onClick.addListener([this] { OnBackBtn(); });
    if (engine::Slider* s = musicSlider.get()) s->onValueChanged.addListener([this](float v) { OnMusicSlider(v); });
    if (engine::Slider* s = audioSlider.get()) s->onValueChanged.addListener([this](float v) { OnAudioSlider(v); });
    if (engine::Slider* s = graphicSlider.get()) s->onValueChanged.addListener([this](float v) { OnGraphicsSlider(v); });
    if (engine::Slider* s = steeringSlider.get()) s->onValueChanged.addListener([this](float v) { OnSteeringSlider(v); });
    if (engine::Slider* s = steeringModeSlider.get())
        s->onValueChanged.addListener([this](float v) { OnSteeringModeSlider(v); });
    if (engine::InputField* f = usernameInputField.get())
        f->onEndEdit.addListener([this](const std::string& text) { OnUsernameInputChanged(text); });
    if (engine::Button* b = profileTabHeaderBt.get()) b->onClick.addListener([this] { OnProfileTabHeaderClicked(); });
    if (engine::Button* b = audioTabHeaderBt.get()) b->onClick.addListener([this] { OnAudioTabHeaderClicked(); });
    if (engine::Button* b = graphicsTabHeaderBt.get()) b->onClick.addListener([this] { OnGraphicsTabHeaderClicked(); });
    if (engine::Button* b = steeringTabHeaderBt.get()) b->onClick.addListener([this] { OnSteeringTabHeaderClicked(); });
}

void SettingsMenuController::InitDisplayedValues() {
    const Settings& s = settings();
    if (engine::InputField* f = usernameInputField.get()) {
        // The limit comes from the same rule that checks the name when editing ends.
        f->characterLimit = static_cast<int>(UserNameRule::kMaxCodePoints);
        f->setTextWithoutNotify(s.username);
    }
    if (engine::Slider* v = audioSlider.get()) v->setValueWithoutNotify(s.audioPercentageOfMaxVolume);
    if (engine::Slider* v = musicSlider.get()) v->setValueWithoutNotify(s.musicPercentageOfMaxVolume);
    // The ends 1 and 0 lie on either side of the 0.5 at which OnSteeringModeSlider divides the two
    // modes.
    if (engine::Slider* v = steeringModeSlider.get())
        v->setValueWithoutNotify(s.steeringModeSetting == Steering::ALLBUTTONS ? 1.0f : 0.0f);
    // Three detents, 0, 1 and 2, one per level: every level can be chosen and is shown where it is.
    if (engine::Slider* v = graphicSlider.get())
        v->setValueWithoutNotify(s.graphicsSetting == Graphics::HIGH ? 2.0f : s.graphicsSetting == Graphics::MEDIUM ? 1.0f : 0.0f);
    // These are the same three positions OnSteeringSlider snaps to, so a stored level comes back
    // exactly where the player left it.
    if (engine::Slider* v = steeringSlider.get())
        v->setValueWithoutNotify(s.steeringResponsivenessSetting == Responsiveness::LOW      ? 0.0f
                                 : s.steeringResponsivenessSetting == Responsiveness::MEDIUM ? 0.5f
                                                                                              : 1.0f);
}

// Everything is switched off before the chosen pair is switched on, so one section is open
// whichever was open before. The order matters: the chosen section is itself among the four hidden
// first.
void SettingsMenuController::SwitchSection(const engine::ObjectRef& section, const engine::ComponentRef<engine::Text>& header) {
    for (const auto* s : {&settingsProfileSection, &settingsAudioSection, &settingsGraphicsSection, &settingsSteeringSection})
        setActive(*s, false);
    for (const auto* h : {&profileTabHeader, &audioTabHeader, &graphicsTabHeader, &steeringTabHeader})
        if (engine::Text* t = h->get()) t->colour = notSelectedColor;
    setActive(section, true);
    if (engine::Text* t = header.get()) t->colour = selectedColor;
}

// A failure is only logged; the changed values stay in memory, and the next save tries them again.
void SettingsMenuController::Save() {
    if (!SavingSystem::Save(settings())) engine::Log::error("SettingsMenu: the settings could not be saved");
}

void SettingsMenuController::OnGraphicsSlider(float v) {
    // The borders lie halfway between the detents: 0.4 is low, 1 is medium, and 1.5 already counts
    // as high. The level is stored before AdjustFrameRate is called.
    settings().graphicsSetting = v < 0.5f ? Graphics::LOW : v < 1.5f ? Graphics::MEDIUM : Graphics::HIGH;
    User::Instance().AdjustFrameRate();
    Save();
}

void SettingsMenuController::OnSteeringModeSlider(float v) {
    settings().steeringModeSetting = v < 0.5f ? Steering::TOUCHTILT : Steering::ALLBUTTONS;
    Save();
}

void SettingsMenuController::OnAudioSlider(float v) {
    settings().audioPercentageOfMaxVolume = v;
    Save();
}

void SettingsMenuController::OnMusicSlider(float v) {
    settings().musicPercentageOfMaxVolume = v;
    // Passed on at once so the change can be heard while dragging; without an audio controller the
    // value is just stored.
    if (AudioController* audio = AudioController::Instance()) audio->SetMusicVolume(v);
    Save();
}

void SettingsMenuController::OnSteeringSlider(float v) {
    engine::Slider* slider = steeringSlider.get();
    float snapped = 1.0f;
    Responsiveness level = Responsiveness::HIGH;
    if (v < 0.25f) {
        snapped = 0.0f;
        level = Responsiveness::LOW;
    } else if (v < 0.75f) {
        snapped = 0.5f;
        level = Responsiveness::MEDIUM;
    }
    // Set without notifying, as a normal set would call this handler again from inside itself.
    if (slider) slider->setValueWithoutNotify(snapped);
    settings().steeringResponsivenessSetting = level;
    Save();  // at once, like every other change
}

void SettingsMenuController::OnUsernameInputChanged(const std::string& text) {
    engine::InputField* field = usernameInputField.get();
    engine::Text* note = usernameNote.get();
    if (const auto name = UserNameRule::Accept(text)) {
        settings().username = *name;
        Save();
        // The accepted name can differ from what was typed, so the field is given the stored form.
        if (field) field->setTextWithoutNotify(*name);
        if (note) note->object().setActive(false);
        return;
    }
    // Only the log message depends on this: a name with nothing left after cleaning is logged as
    // too short, any other refused one as too long. The player sees the same note for both.
    if (UserNameRule::Clean(text).empty())
        engine::Log::error("To few characters");
    else
        engine::Log::error("To many characters");
    // A refused name must not look accepted: the stored one comes back, with a word why.
    if (field) field->setTextWithoutNotify(settings().username);
    if (note) {
        note->setText(kNameRefused);
        note->object().setActive(true);
    }
}

// True only for a press that began in this frame; without an input system it is false.
bool SettingsMenuController::SpaceWentDown() const {
    const engine::Input* input = engine().findSystem<engine::Input>();
    return input && input->getKeyDown(engine::Key::Space);
}

void SettingsMenuController::OnBackBtn() {
    Save();
    // A click that arrives in the frame Space goes down doesn't leave the screen. The settings are
    // saved by then, and the listener is still in place for the next click.
    if (SpaceWentDown()) return;
    // Unloading takes time and the button stays on screen meanwhile, so the listeners go first to
    // stop a second press from leaving twice.
    if (engine::Button* b = backBtn.get()) b->onClick.removeAllListeners();
    engine::SceneManager& scenes = engine().scenes();
    // The main menu canvas tells where the player came from. If it exists, the menu is entered
    // again; otherwise the pause menu is loaded on top, unless it is already loaded or isn't
    // registered. This scene is unloaded in each case.
    if (engine::SceneObject* canvas = engine().find("MainMenuCanvas")) {
        if (MenuPipeline* menu = canvas->getComponent<MenuPipeline>()) menu->EnterMainMenu();
    } else if (!scenes.isLoaded(RaceController::kPauseMenuScene) && engine::SceneRegistry::has(RaceController::kPauseMenuScene)) {
        scenes.loadAsync(RaceController::kPauseMenuScene, engine::LoadSceneMode::Additive);
    }
    scenes.unloadAsync(kSceneName);
}

// Works as a toggle for both directions. From the settings it hides them and the credits button,
// shows the credits and makes back call this method; that second call finds the settings hidden,
// restores them and makes back leave the screen again.
void SettingsMenuController::OnCreditButton() {
    engine::Button* back = backBtn.get();
    if (back) back->onClick.removeAllListeners();
    // Read before anything is switched, because the lines below all depend on the state at the
    // time of the click.
    const bool settingsShown = isActive(settingsSection);
    setActive(settingsSection, !settingsShown);
    if (engine::Button* credits = creditsButton.get()) credits->object().setActive(!settingsShown);
    setActive(creditsSection, settingsShown);
    if (!back) return;
    if (settingsShown)
        back->onClick.addListener([this] { OnCreditButton(); });  // back returns to the settings
    else
        back->onClick.addListener([this] { OnBackBtn(); });
}
