/*
 * Fills the participant list in one of two ways: by an ID handshake over the link or with fixed
 * IDs. RegisterNewPlayerAskServer starts the handshake by adding listeners; these fetch the typed
 * messages from the connector and hand the IDs to ProcessRegisteredParticipant, which both ways
 * share. The listeners capture this object's address, so it must stay alive and in place while the
 * connector can still call them.
 */
#include "frontend/earlier/LobbyInputStorage.h"

#include <algorithm>

#include "core/ParticipantIDGenerator.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "multiplayer/Basic.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/Int.h"
#include "multiplayer/MessageKeys.h"
#include "multiplayer/Participant.h"

using Purpose = RaceParticipant::Purpose;
using MessageStructs::Keys;

namespace {
// Splits the list in two for GetPlayer and GetEnemy: a purpose not named here counts as an enemy.
// A new human purpose has to be added, or GetPlayer would miss it and GetEnemy would return it.
bool isHumanPlayer(Purpose p) {
    return p == Purpose::PLAYER_TESTDRIVE || p == Purpose::PLAYER_SINGLE || p == Purpose::PLAYER_MULTI ||
           p == Purpose::PLAYER_MULTI_FAKE_SENDING;
}
Connectivity::BluetoothConnector& link() { return Connectivity::BluetoothConnector::Instance(); }
}  // namespace

// Returns the first match as a borrowed pointer. The list owns each participant through its own
// unique_ptr, so the pointer survives further additions, but not the removal of that participant.
RaceParticipant* LobbyInputStorage::GetPlayer() const {
    for (const auto& p : Participants)
        if (isHumanPlayer(p->purpose)) return p.get();
    return nullptr;
}

RaceParticipant* LobbyInputStorage::GetEnemy() const {
    for (const auto& p : Participants)
        if (!isHumanPlayer(p->purpose)) return p.get();
    return nullptr;
}

void LobbyInputStorage::AddParticipant(std::unique_ptr<RaceParticipant> participant) {
    if (!participant) return;
    for (const auto& p : Participants)
        if (p.get() == participant.get()) return;
    Participants.push_back(std::move(participant));
}

// True for an empty list, since std::all_of holds when there is nothing to test. LobbyController
// looks up the player or opponent first and so does not ask with an empty list.
bool LobbyInputStorage::AllParticipantsReadyForLoadingMap() const {
    return std::all_of(Participants.begin(), Participants.end(),
                       [](const auto& p) { return p->raceState == RaceParticipant::State::READY_TO_LOAD_MAP; });
}

bool LobbyInputStorage::HasID(int id) const {
    return std::any_of(Participants.begin(), Participants.end(), [id](const auto& p) { return p->ID == id; });
}

bool LobbyInputStorage::ProcessRegisteredParticipant(int id, bool isPlayer) {
    // Zero is a valid ID, used by the fixed registrations below; -1 is refused.
    if (id < 0 || HasID(id)) {
        engine::Log::warning("lobby: participant ID {} refused (negative or already registered)", id);
        return false;
    }
    AddParticipant(RaceParticipant::GenerateNew(isPlayer ? Purpose::PLAYER_MULTI : Purpose::ENEMY_MULTI_HUMAN, id));
    return true;
}

void LobbyInputStorage::RegisterNewPlayerAskServer() {
    isWaitingForParticipantID = true;
    auto& connector = link();
    if (connector.isServer()) {
        isWaitingForParticipantID = false;
        // The server needs no answer, so it registers itself at once, before it listens. A request
        // that comes in later then finds the server's player in the list and can report it to the
        // peer.
        ProcessRegisteredParticipant(ParticipantIDGenerator::GenerateParticipantID(), true);
        connector.registerMessageListenerForKey(MessageStructs::keyByte(Keys::REQUEST_PARTICIPANT_ID),
                                                [this] { IncomingRequestToGenerateParticipantID(); });
        return;
    }
    // Both listeners are in place before the request goes out, so an answer cannot arrive with
    // nobody to handle it.
    connector.registerMessageListenerForKey(MessageStructs::keyByte(Keys::SUBMIT_PARTICIPANT_ID),
                                            [this] { ReceiveMyRegisteredParticipantID(); });
    connector.registerMessageListenerForKey(MessageStructs::keyByte(Keys::SUBMIT_PARTICIPANT),
                                            [this] { ReceiveRegisteredOpponent(); });
    connector.sendMessage(Keys::REQUEST_PARTICIPANT_ID, MessageStructs::Basic(engine::Clock::Now()));
}

void LobbyInputStorage::IncomingRequestToGenerateParticipantID() {
    auto& connector = link();
    // Each request counts once: they are taken out of the store here.
    if (connector.getMessagesOfType<MessageStructs::Basic>(Keys::REQUEST_PARTICIPANT_ID).empty()) return;
    // Noted before the block below fills peerID_; afterwards a first request could no longer be
    // told from a repeated one.
    const bool repeated = peerID_.has_value();
    if (!repeated) {
        int id = ParticipantIDGenerator::GenerateParticipantID();
        while (HasID(id)) id = ParticipantIDGenerator::GenerateParticipantID();
        peerID_ = id;
    }
    connector.sendMessage(Keys::SUBMIT_PARTICIPANT_ID, MessageStructs::Int(*peerID_));
    // The peer must not be reported to itself as an opponent. With the server as 0 and the peer as
    // 1, the first request is answered with ID 1 and participant 0; on a repeat the list also
    // holds 1, which is skipped, so the same answer goes out.
    for (const auto& p : Participants)
        if (p->ID != *peerID_) connector.sendMessage(Keys::SUBMIT_PARTICIPANT, MessageStructs::Participant(p->ID));
    if (!repeated) ProcessRegisteredParticipant(*peerID_, false);
}

void LobbyInputStorage::ReceiveMyRegisteredParticipantID() {
    // Fetching takes the answers out of the store even when the checks below then ignore them. A
    // refused ID leaves the waiting flag set, so a later answer can still be accepted.
    const auto answers = link().getMessagesOfType<MessageStructs::Int>(Keys::SUBMIT_PARTICIPANT_ID);
    // One ID for this phone: the first answer while it still waits.
    if (!answers.empty() && isWaitingForParticipantID && GetPlayer() == nullptr &&
        ProcessRegisteredParticipant(answers.front().number, true))
        isWaitingForParticipantID = false;
    engine::Log::error("RECEIVED_MESSAGE: SUBMIT_PARTICIPANT_ID");
}

void LobbyInputStorage::ReceiveRegisteredOpponent() {
    // Several reports may be waiting, so all are gone through; one with a known ID is refused
    // without stopping the rest.
    for (const auto& opponent : link().getMessagesOfType<MessageStructs::Participant>(Keys::SUBMIT_PARTICIPANT))
        ProcessRegisteredParticipant(opponent.ID, false);
    engine::Log::error("RECEIVED_MESSAGE: SUBMIT_PARTICIPANT");
}

void LobbyInputStorage::RegisterAll2PlayersFixedIDsForServerAndClient() {
    isWaitingForParticipantID = true;
    const bool server = link().isServer();
    // Both phones reach the same numbering without a message: the server is 0 and the client 1,
    // and each enters the other under the remaining number. A second call adds nothing, as both
    // IDs are then taken.
    ProcessRegisteredParticipant(server ? 0 : 1, true);
    ProcessRegisteredParticipant(server ? 1 : 0, false);
    isWaitingForParticipantID = false;
}

void LobbyInputStorage::RegisterAllPlayersFixedIDsForTestMode() {
    isWaitingForParticipantID = true;
    // The link is not asked for a role here: this device's player is 0 and the opponent 1.
    ProcessRegisteredParticipant(0, true);
    ProcessRegisteredParticipant(1, false);
    isWaitingForParticipantID = false;
}
