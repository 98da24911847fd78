// The page shown when the other phone is gone: its one button leads back to the menu, once,
// however often it is tapped while the menu loads.
#include "core/SceneNames.h"
#include "engine/core/SceneManager.h"
#include "frontend/FrontendBoot.h"
#include "engine/ui/Button.h"
#include "frontend/connectionlost/ConnectionLostErrorPage.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

class ConnectionLostErrorPageTest : public MenuFixture {};

TEST_F(ConnectionLostErrorPageTest, TheButtonReturnsToTheMenuOnce) {
    auto& f = *this;
    registerFrontendScenes();
    ConnectionLostErrorPage::Register();
    int returns = 0;
    engine::Log::setCapture([&](engine::LogLevel, const std::string& line) { returns += line == "Returning to MainMenu"; });
    f.engine().createObject(GameFlowController::kObjectName).addComponent<GameFlowController>().object().keepAcrossScenes();
    f.engine().scenes().load(ConnectionLostErrorPage::kSceneName);
    f.frames(2);
    auto* page = f.engine().findComponent<ConnectionLostErrorPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->returnToMainMenuButton, nullptr);
    EXPECT_TRUE(f.tap("returnToMainMenuButton", 0));
    page->returnToMainMenuButton->onClick.invoke();  // a second tap before the menu is there
    f.frames(30);
    engine::Log::setCapture({});
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(f.engine().scenes().isLoaded(SceneNames::mainMenu));
    EXPECT_EQ(f.engine().findComponent<GameFlowController>()->GetGameFlowState(),
              GameFlowState::MENU_RETURNING_CONNECTION_LOST);
}

}  // namespace
}  // namespace menu_test
