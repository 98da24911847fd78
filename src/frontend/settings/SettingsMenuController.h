// The settings menu: profile (name), audio (car sounds, music), graphics (quality level, which
// sets the frame rate) and steering (mode and tilt responsiveness) tabs, and a credits page.
// Every change is written to the saved settings and saved at once, so closing the window loses
// nothing; back returns to the main menu or, opened from a race, to the pause menu.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class SettingsMenuController : public engine::Component {
public:
    static constexpr const char* kSceneName = "Settings-Menu";
    static constexpr const char* kNameRefused = "A name has 1 to 10 characters";

    engine::ComponentRef<engine::Slider> musicSlider, audioSlider, graphicSlider, steeringSlider, steeringModeSlider;
    engine::ComponentRef<engine::InputField> usernameInputField;
    // The short note under the name field when a name was refused.
    engine::ComponentRef<engine::Text> usernameNote;
    engine::ComponentRef<engine::Text> profileTabHeader, audioTabHeader, graphicsTabHeader, steeringTabHeader;
    engine::ComponentRef<engine::Button> profileTabHeaderBt, audioTabHeaderBt, graphicsTabHeaderBt, steeringTabHeaderBt;
    glm::vec4 notSelectedColor{0.72f, 0.76f, 0.82f, 1.0f}, selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::ComponentRef<engine::Button> creditsButton, backBtn;
    engine::ObjectRef creditsSection, settingsSection, settingsProfileSection, settingsAudioSection,
        settingsGraphicsSection, settingsSteeringSection;

    void onStart() override;

    void InitDisplayedValues();
    void SwitchSection(const engine::ObjectRef& section, const engine::ComponentRef<engine::Text>& header);
    void OnGraphicsSlider(float v);
    void OnSteeringModeSlider(float v);
    void OnAudioSlider(float v);
    void OnMusicSlider(float v);
    void OnSteeringSlider(float v);
    void OnUsernameInputChanged(const std::string& text);
    void OnBackBtn();
    void OnCreditButton();
    void OnProfileTabHeaderClicked() { SwitchSection(settingsProfileSection, profileTabHeader); }
    void OnAudioTabHeaderClicked() { SwitchSection(settingsAudioSection, audioTabHeader); }
    void OnGraphicsTabHeaderClicked() { SwitchSection(settingsGraphicsSection, graphicsTabHeader); }
    void OnSteeringTabHeaderClicked() { SwitchSection(settingsSteeringSection, steeringTabHeader); }

private:
    void Save();
    bool SpaceWentDown() const;
};

// Kept for scenes that still name it; it does nothing.
class DEPRECATEDSettingsMenuController : public engine::Component {};
