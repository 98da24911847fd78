// The page shown when the other phone is gone: its one button leads back to the menu, once,
// however often it is tapped while the menu loads; the menu then switches the link off.
#include "core/SceneNames.h"
#include "engine/core/SceneManager.h"
#include "frontend/FrontendBoot.h"
#include "engine/link/MemoryLinkPair.h"
#include "engine/ui/Button.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothConnection.h"
#include "multiplayer/BluetoothConnector.h"
#include "frontend/connectionlost/ConnectionLostErrorPage.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

class ConnectionLostErrorPageTest : public MenuFixture {
protected:
    ConnectionLostErrorPageTest() {
        BluetoothAPI::SetPluginInstance(pair.first());
        Connectivity::BluetoothConnector::ResetInstance();
    }
    ~ConnectionLostErrorPageTest() override {
        // The link's tasks (its pump runs the connector's routine) stop before the connector goes.
        for (BluetoothConnection* link : engine().findComponents<BluetoothConnection>()) engine().stopTasksOf(*link);
        Connectivity::BluetoothConnector::ResetInstance();
        BluetoothAPI::SetPluginInstance(nullptr);
    }
    engine::link::MemoryLinkPair pair;
};

TEST_F(ConnectionLostErrorPageTest, TheButtonReturnsToTheMenuOnce) {
    auto& f = *this;
    registerFrontendScenes();
    ConnectionLostErrorPage::Register();
    int returns = 0;
    engine::Log::setCapture([&](engine::LogLevel, const std::string& line) { returns += line == "Returning to MainMenu"; });
    f.engine().createObject(GameFlowController::kObjectName).addComponent<GameFlowController>().object().keepAcrossScenes();
    // What the lost race leaves: a link object still watching, its plug-in still up on this side.
    pair.second()->buildServer();
    pair.first()->connectToDevice(pair.second()->address(), 1);
    auto& linkObject = f.engine().createObject(BluetoothConnection::kObjectName);
    auto& link = linkObject.addComponent<BluetoothConnection>();
    link.Init();
    ASSERT_TRUE(link.Connected());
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
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(pair.first()->isConnected()) << "the menu reset the plug-in's connection";
    EXPECT_FALSE(Connectivity::BluetoothConnector::Instance().isListening());
}

}  // namespace
}  // namespace menu_test
