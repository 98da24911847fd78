#include "frontend/menu/QuestionPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void QuestionPanel::Show() { object().setActive(true); }

void QuestionPanel::Hide() { object().setActive(false); }

void QuestionPanel::Fill(const std::string& questionText, const std::string& buttonYesText,
                         const std::string& buttonNoText, CallbackFunctionVoid infoPanelYesCallback,
                         CallbackFunctionVoid infoPanelNoCallback) {
    if (questionPanelYesButton)
        questionPanelYesButton->onClick.replaceListeners([this, cb = std::move(infoPanelYesCallback)] {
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
