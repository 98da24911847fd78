// The earlier two-phone lobby's participant registry and its ID handshake over the link: the
// client asks the server for an ID (key 1), the server answers with it (key 2) and with every
// participant it already has (key 12). Only a new, non-negative ID joins, each message counts
// once, and the server gives its peer one ID however often it asks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MapDatabase.h"
#include "core/RaceParticipant.h"

class LobbyInputStorage {
public:
    std::vector<std::unique_ptr<RaceParticipant>> Participants;
    int Laps = 2;
    std::string MapName;
    MapDatabase::AvailableMaps map = MapDatabase::AvailableMaps::NOT_SELECTED;
    bool isWaitingForParticipantID = true;

    RaceParticipant* GetPlayer() const;
    RaceParticipant* GetEnemy() const;
    // Takes ownership; the same participant twice is kept once.
    void AddParticipant(std::unique_ptr<RaceParticipant> participant);
    bool AllParticipantsReadyForLoadingMap() const;
    // False (nothing added) for a negative ID or one already registered.
    bool ProcessRegisteredParticipant(int id, bool isPlayer);

    void RegisterNewPlayerAskServer();
    void IncomingRequestToGenerateParticipantID();
    void ReceiveMyRegisteredParticipantID();
    void ReceiveRegisteredOpponent();
    void RegisterAll2PlayersFixedIDsForServerAndClient();
    void RegisterAllPlayersFixedIDsForTestMode();

    bool HasID(int id) const;

private:
    std::optional<int> peerID_;  // the ID the server gave its peer
};
