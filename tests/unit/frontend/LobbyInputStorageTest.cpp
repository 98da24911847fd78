// The earlier lobby's registry and its ID handshake between two phones over the in-memory link.
#include <gtest/gtest.h>

#include "core/ParticipantIDGenerator.h"
#include "frontend/earlier/InMemoryDatabase.h"
#include "frontend/earlier/LobbyInputStorage.h"
#include "frontend/earlier/Map_DisplayItem.h"
#include "multiplayer/Basic.h"
#include "multiplayer/Int.h"
#include "multiplayer/Participant.h"
#include "unit/multiplayer/LinkTestSupport.h"

namespace {

using Purpose = RaceParticipant::Purpose;
using MessageStructs::Keys;

// Runs the lobby's ID handshake over the in-memory link, with the lobby on one end and the test
// sending the other end's messages by hand. As client the lobby asks for an ID and takes in what
// the peer submits; as server it numbers itself and answers the peer's requests. Messages take
// effect over a few frames, so each test sends, runs frames and then inspects the participants.
// The last test checks the registry's rules without a link.
class LobbyHandshakeTest : public multiplayer_test::ConnectorFixture {
protected:
    // The counter is static and keeps its value between tests; starting from 0 makes the IDs below
    // predictable.
    LobbyHandshakeTest() { ParticipantIDGenerator::nextParticipantID = 0; }
    // This end is the client; the peer endpoint plays the server's side by hand.
    void peerAnswers(int id, std::vector<int> others) {
        // The receiver's own ID goes first and the other participants after it, so the lobby knows
        // which ID is its own when a submitted list repeats it.
        peerSends(Keys::SUBMIT_PARTICIPANT_ID, MessageStructs::Int(id));
        for (int other : others) peerSends(Keys::SUBMIT_PARTICIPANT, MessageStructs::Participant(other));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine().runFrame();
            connector().fetchAndStoreMessages();
        }
    }
    LobbyInputStorage lobby;
};

TEST_F(LobbyHandshakeTest, ClientAsksOnceAndTakesOnlyNewNonNegativeIds) {
    link();
    ASSERT_FALSE(connector().isServer());
    lobby.RegisterNewPlayerAskServer();
    EXPECT_TRUE(lobby.isWaitingForParticipantID);
    // What the server would answer, with a repeat, its own ID twice, a negative one and ours again.
    peerAnswers(1, {0, 0, -3, 1});
    // This second answer comes when an ID has already been given, so the player must stay 1 and
    // not become 5.
    peerAnswers(5, {});
    frames(3);
    ASSERT_NE(lobby.GetPlayer(), nullptr);
    EXPECT_EQ(lobby.GetPlayer()->ID, 1);
    EXPECT_EQ(lobby.GetPlayer()->purpose, Purpose::PLAYER_MULTI);
    EXPECT_FALSE(lobby.isWaitingForParticipantID);
    // Of the submitted 0, 0, -3 and 1 only the first 0 is added: the second is a repeat, -3 is
    // negative and 1 is the player itself.
    ASSERT_EQ(lobby.Participants.size(), 2u) << "one player, one opponent, nothing else";
    EXPECT_EQ(lobby.GetEnemy()->ID, 0);
    EXPECT_EQ(lobby.GetEnemy()->purpose, Purpose::ENEMY_MULTI_HUMAN);
}

TEST_F(LobbyHandshakeTest, ServerGivesItsPeerOneIdHoweverOftenItAsks) {
    // This end plays the server: the peer connects to it.
    pair.first()->buildServer();
    // The peer connects to this end, which makes this connector the server, the reverse of the
    // client test.
    pair.second()->connectToDevice(pair.first()->address(), 1);
    ASSERT_TRUE(connector().isServer());
    lobby.RegisterNewPlayerAskServer();
    ASSERT_NE(lobby.GetPlayer(), nullptr);
    // The server needs no answer from anybody: its player exists with ID 0 before a single frame
    // has run.
    EXPECT_EQ(lobby.GetPlayer()->ID, 0);
    // Three requests arrive together and a fourth after they have been handled, each with a
    // different number. All must lead to the same single opponent with ID 1.
    for (int i = 0; i < 3; ++i) peerSends(Keys::REQUEST_PARTICIPANT_ID, MessageStructs::Basic(1000 + i));
    frames(3);
    peerSends(Keys::REQUEST_PARTICIPANT_ID, MessageStructs::Basic(2000));
    frames(3);
    ASSERT_EQ(lobby.Participants.size(), 2u);
    EXPECT_EQ(lobby.GetEnemy()->ID, 1);
    // Every answer the peer got names the same ID.
    const engine::link::Bytes received = peer().fetchMessages();
    int answers = 0;
    for (const auto& message : MessageProcessingUtils::SplitByteArrayUsingLengthHeader(received))
        if (!message.empty() && message[0] == MessageStructs::keyByte(Keys::SUBMIT_PARTICIPANT_ID)) {
            ++answers;
            // The key byte is skipped with subspan(1), as only the bytes after it form the Int.
            EXPECT_EQ(MessageProcessingUtils::ConvertByteArrayToStruct<MessageStructs::Int>(
                          std::span<const std::uint8_t>(message).subspan(1)).number, 1);
        }
    // How many of the requests are answered is left open; what matters is that an answer came and
    // that each one named ID 1.
    EXPECT_GE(answers, 1);
}

TEST(LobbyInputStorage, RegistryRules) {
    LobbyInputStorage lobby;
    EXPECT_TRUE(lobby.AllParticipantsReadyForLoadingMap()) << "nobody is not ready";
    EXPECT_TRUE(lobby.ProcessRegisteredParticipant(0, true));
    EXPECT_FALSE(lobby.ProcessRegisteredParticipant(0, false)) << "an ID joins once";
    EXPECT_FALSE(lobby.ProcessRegisteredParticipant(-1, false));
    EXPECT_TRUE(lobby.ProcessRegisteredParticipant(1, false));
    EXPECT_FALSE(lobby.AllParticipantsReadyForLoadingMap());
    for (auto& p : lobby.Participants) p->raceState = RaceParticipant::State::READY_TO_LOAD_MAP;
    EXPECT_TRUE(lobby.AllParticipantsReadyForLoadingMap());
    // A null participant is ignored, so the count stays at 2.
    lobby.AddParticipant(nullptr);
    EXPECT_EQ(lobby.Participants.size(), 2u);

    InMemoryDatabase::SceneInit = InMemoryDatabase::SceneInitAction::MENU_ENTER_BLUETOOTH;
    // Taking the request also resets it, so the second call returns NONE and a request works for
    // one start only.
    EXPECT_EQ(InMemoryDatabase::TakeSceneInit(), InMemoryDatabase::SceneInitAction::MENU_ENTER_BLUETOOTH);
    EXPECT_EQ(InMemoryDatabase::TakeSceneInit(), InMemoryDatabase::SceneInitAction::NONE);

    Map::Specification spec;
    spec.sceneName = "Alpha_Map_005";
    spec.displayName = "Northern Hills";
    // The identifier is the scene name, not the display name shown to the player.
    EXPECT_EQ(Map_DisplayItem(spec).Identifier(), "Alpha_Map_005");
}

}  // namespace
