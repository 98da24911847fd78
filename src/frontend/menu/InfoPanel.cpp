/*
 * Writes the message into both text elements and lets showButton decide which of them is seen.
 */
#include "frontend/menu/InfoPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void InfoPanel::FillInfoPanel(const std::string& infoText, const std::string& buttonText,
                              CallbackFunctionVoid infoPanelCallback, bool showButton) {
    if (infoPanelButton) {
        // Replacing the listeners drops the callback of the previous filling, so a tap runs the
        // newest one alone; an empty callback does nothing.
        infoPanelButton->onClick.replaceListeners([cb = std::move(infoPanelCallback)] { invokeIfSet(cb); });
        infoPanelButton->object().setActive(showButton);
    }
    if (infoPanelText) {
        infoPanelText->setText(infoText);
        infoPanelText->object().setActive(showButton);
    }
    if (infoPanelTextWithoutButton) {
        infoPanelTextWithoutButton->setText(infoText);
        infoPanelTextWithoutButton->object().setActive(!showButton);
    }
    if (infoPanelButtonText) infoPanelButtonText->setText(buttonText);
}
