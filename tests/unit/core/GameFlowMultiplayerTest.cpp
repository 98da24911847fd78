// The results screens of a two-phone race: the client gets no continue button and follows the
// server's key-19 message; the server's button appears once both players are in and sends it.
#include <gtest/gtest.h>

#include "core/MenuPipelineHooks.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "engine/link/MemoryLinkPair.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/EmptyMessage.h"
#include "multiplayer/MessageProcessingUtils.h"
#include "unit/core/GameFlowTestSupport.h"

namespace {

using MessageStructs::Keys;

// The settings are handed out by reference, so what a test writes into them is what the flow reads
// when it leaves the menu.
class FakeMenu : public MenuPipelineHooks {
public:
    void DisableGenericSelectionView() override {}
    MenuSettings& GetMenuSettings() override { return settings; }
    MenuSettings settings{"Me"};
};

class MultiplayerResults : public gameflow_test::GameFlowFixture {
protected:
    // The first end of the pair is this phone, the second the other one, which has to be listening
    // before the first connects. Who opened the link is independent of the role in the game, which
    // startRace sets.
    MultiplayerResults() {
        BluetoothAPI::SetPluginInstance(pair_.first());
        Connectivity::BluetoothConnector::ResetInstance();
        pair_.second()->buildServer();
        pair_.first()->connectToDevice(pair_.second()->address(), 1);
    }
    ~MultiplayerResults() override {
        // The engine goes first, while its components can still reach the connector and the link.
        // Left to the base class, it would go only after pair_ had been destroyed. The plugin
        // pointer is cleared last, before pair_ itself ends.
        engine_.reset();
        Connectivity::BluetoothConnector::ResetInstance();
        BluetoothAPI::SetPluginInstance(nullptr);
    }
    // Brings this phone's player into the finish at 50000 while the other one is still driving.
    // The participants exist only after OnLeavingMenu, so the race is built from them afterwards.
    void startRace(PlayerSelection selection) {
        menu_.settings.singleMultiPlayerMode = SingleMultiPlayerMode::Multiplayer;
        menu_.settings.playerSelection = selection;
        menu_.settings.nameOfMultiplayerEnemy = "Other";
        menu_.settings.price = 100.0f;
        flow().OnLeavingMenu(menu_);
        frames(1);
        holder_.race = race_test::raceWith(flow().GetGameParticipants(), 1, &holder_);
        holder_.race->mapName = AvailableMaps::Hills;
        me()->raceState = RaceParticipant::State::IN_FINISH;
        me()->raceTime = 50000;
        flow().OnMainPlayerFinishedRace(&holder_);
        frames();
    }
    // This phone's player is first in the list on both phones, but its ID is 1 on the client.
    // Hence the detour through the list instead of a fixed ID.
    RaceParticipant* me() { return holder_.race->GetParticipantForID(flow().GetGameParticipants()[0].ID()); }
    RaceParticipant* other() { return holder_.race->GetParticipantForID(flow().GetGameParticipants()[1].ID()); }
    // Keys the other phone has received from us.
    std::vector<uint8_t> keysReceivedByPeer() {
        std::vector<uint8_t> keys;
        const auto bytes = pair_.second()->fetchMessages();
        for (const auto& record : MessageProcessingUtils::SplitByteArrayUsingLengthHeader(bytes))
            if (!record.empty()) keys.push_back(record[0]);
        return keys;
    }

    engine::link::MemoryLinkPair pair_;
    FakeMenu menu_;
    gameflow_test::RaceHolder holder_;
};

TEST_F(MultiplayerResults, ServerContinuesOnceBothAreInAndTellsTheClient) {
    startRace(PlayerSelection::PLAYER1);
    EXPECT_FALSE(table()->continueShown);  // the other player is still driving
    // Read after startRace, so the prize is already included and only a second payment would show.
    const float before = User::Instance().settings.money;
    other()->raceState = RaceParticipant::State::IN_FINISH;
    other()->raceTime = 51000;
    frames(2);
    EXPECT_TRUE(table()->continueShown);
    EXPECT_FLOAT_EQ(User::Instance().settings.money, before);  // paid already, and never a bonus in multiplayer
    table()->onContinue();
    // Comparing the whole list also proves that nothing else was sent. No frame has run since the
    // tap, so the message leaves within onContinue itself.
    EXPECT_EQ(keysReceivedByPeer(), (std::vector<uint8_t>{MessageStructs::keyByte(Keys::RACE_RESULTS_CONTINUE)}));
    frames(1);
    EXPECT_EQ(loads_.back(), "Menu-Alpha");
}

TEST_F(MultiplayerResults, ClientHasNoButtonAndFollowsTheServersMessage) {
    startRace(PlayerSelection::PLAYER2);
    // Both players are in now, so a missing button is due to the client's role and not to waiting
    // for the other.
    other()->raceState = RaceParticipant::State::IN_FINISH;
    other()->raceTime = 49000;
    frames(2);
    EXPECT_FALSE(table()->continueShown);
    // The message carries no data; the key alone tells the client to continue.
    pair_.second()->sendMessage(MessageProcessingUtils::AppendKey(
        MessageStructs::keyByte(Keys::RACE_RESULTS_CONTINUE),
        MessageProcessingUtils::ConvertStructToByteArray(MessageStructs::EmptyMessage{})));
    // The test fetches by hand to store the message, and the next frame then lets the flow act on
    // it.
    Connectivity::BluetoothConnector::Instance().fetchAndStoreMessages();
    frames(1);
    EXPECT_EQ(loads_.back(), "Menu-Alpha");
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::MENU_RETURNING_FROM_VERSUS);
}

}  // namespace
