/*
 * Builds a hidden question box under a dimming panel and gives its two buttons their behaviour.
 * Build creates the objects once and stores references to the texts and buttons in the component;
 * Fill can then be called for each new question, and Show makes the result visible. The component
 * sits on the dimming panel, so hiding it takes the box and both buttons with it.
 */
#include "frontend/menu/QuestionPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frontend/style/FrontendStyle.h"

QuestionPanel& QuestionPanel::Build(engine::SceneObject& parent) {
    using S = FrontendStyle;
    auto& dim = S::makePanel(parent, "QuestionPanel", UiPlace::stretch(), glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    auto& box = S::makePanel(dim.object(), "Box", UiPlace::at({0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 280.0f}), S::kPanelRaised).object();
    auto& panel = dim.object().addComponent<QuestionPanel>();
    panel.questionPanelText = &S::makeText(box, "QuestionText", "",
                                           UiPlace::at({0.5f, 1.0f}, {0.0f, -S::kPadding}, {620.0f - 2 * S::kPadding, 150.0f}),
                                           S::TextRole::Body, engine::TextAnchor::MiddleCenter);
    const glm::vec2 button(S::kButtonWidth, S::kButtonHeight);
    auto& yes = S::makeButton(box, "YesButton", "", UiPlace::at({0.5f, 0.0f}, {-(button.x + S::kGap) / 2.0f, S::kPadding + button.y / 2.0f}, button));
    auto& no = S::makeButton(box, "NoButton", "", UiPlace::at({0.5f, 0.0f}, {(button.x + S::kGap) / 2.0f, S::kPadding + button.y / 2.0f}, button),
                             S::ButtonRole::Secondary);
    for (auto* b : {&yes, &no}) {
        auto* rect = b->object().getComponent<engine::RectTransform>();
        // The offsets above name button centres, so the pivot has to be the middle. The centres
        // lie one button width plus one gap apart, which leaves exactly kGap between the buttons
        // and kPadding beneath them.
        rect->setPivot({0.5f, 0.5f});
    }
    panel.questionPanelYesButton = &yes;
    panel.questionPanelNoButton = &no;
    panel.questionPanelYesButtonText = S::buttonLabel(yes);
    panel.questionPanelNoButtonText = S::buttonLabel(no);
    // Built hidden: until its screen's controller starts, a shown panel would cover the screen
    // and take the first touches meant for what lies under it.
    panel.Hide();
    return panel;
}

void QuestionPanel::Show() { object().setActive(true); }

void QuestionPanel::Hide() { object().setActive(false); }

void QuestionPanel::Fill(const std::string& questionText, const std::string& buttonYesText,
                         const std::string& buttonNoText, CallbackFunctionVoid infoPanelYesCallback,
                         CallbackFunctionVoid infoPanelNoCallback) {
    // Replacing the listeners rather than adding to them drops the callbacks of the previous
    // question, so one panel can serve several questions in turn.
    if (questionPanelYesButton)
        questionPanelYesButton->onClick.replaceListeners([this, cb = std::move(infoPanelYesCallback)] {
            // Hiding comes first, so a change the callback makes to the panel's visibility is not
            // undone afterwards.
            Hide();
            invokeIfSet(cb);
        });
    if (questionPanelNoButton)
        questionPanelNoButton->onClick.replaceListeners([this, cb = std::move(infoPanelNoCallback)] {
            Hide();
            invokeIfSet(cb);
        });
    if (questionPanelText) questionPanelText->setText(questionText);
    if (questionPanelYesButtonText) questionPanelYesButtonText->setText(buttonYesText);
    if (questionPanelNoButtonText) questionPanelNoButtonText->setText(buttonNoText);
}
