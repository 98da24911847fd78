/*
 * Builds and runs the page shown when the link to the other player is lost. Register makes the
 * scene known by name, Build lays out its message and button, and onStart connects the button to
 * the game flow controller, which is looked up by object name. The tap itself only passes the
 * request on to that controller.
 */
#include "frontend/connectionlost/ConnectionLostErrorPage.h"

#include "core/GameFlowController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frontend/style/FrontendStyle.h"

void ConnectionLostErrorPage::onStart() {
    // Replaces the listeners instead of adding one, so that a tap runs OnReturnToMenu once
    // whatever was connected before.
    if (returnToMainMenuButton != nullptr) returnToMainMenuButton->onClick.replaceListeners([this] { OnReturnToMenu(); });
    if (engine::SceneObject* holder = engine().find(GameFlowController::kObjectName))
        if (auto* flow = holder->getComponent<GameFlowController>())
            gameFlowController_ = engine::ComponentRef<GameFlowController>(flow);
}

void ConnectionLostErrorPage::OnReturnToMenu() {
    engine::Log::info("Returning to MainMenu");
    // A second tap while the menu loads must not load it again.
    if (returnToMainMenuButton != nullptr) returnToMainMenuButton->onClick.removeAllListeners();
    if (GameFlowController* flow = gameFlowController_.get()) flow->ReturnToMenuAfterConnectionLost();
}

void ConnectionLostErrorPage::Build(engine::Scene& scene) {
    using S = FrontendStyle;
    engine::SceneObject& root = scene.createObject("ConnectionLostPage");
    S::makeCanvas(root);
    S::makePanel(root, "Background", UiPlace::stretch(), S::kBackdrop);
    // The component is added before the button exists; the button pointer is filled in at the end
    // of Build and has to be set by the time onStart runs, which skips a null one.
    auto& page = root.addComponent<ConnectionLostErrorPage>();
    auto& view = S::makePanel(root, "ConnectionLostView", UiPlace::at({0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 360.0f}));
    S::makeTitle(view.object(), "ConnectionLostTitle", "Connection lost", 64.0f, S::TextRole::Title);
    S::makeText(view.object(), "ConnectionLostText", "The connection to the other player was lost.",
                UiPlace{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 10.0f}, {640.0f, 60.0f}}, S::TextRole::Body,
                engine::TextAnchor::MiddleCenter);
    page.returnToMainMenuButton =
        &S::makeButton(view.object(), "returnToMainMenuButton", "Back to the menu",
                       UiPlace{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {S::kButtonWidth + 60.0f, S::kButtonHeight}});
}

void ConnectionLostErrorPage::Register() {
    // The check lets Register be called repeatedly without adding the scene twice.
    if (!engine::SceneRegistry::has(kSceneName))
        engine::SceneRegistry::add(kSceneName, [](engine::Scene& scene) { Build(scene); });
}
