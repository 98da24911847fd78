// A car control that stamps its Bluetooth messages with the race id (the remote car and the
// multiplayer player's car). The race controller hands the id to every car that is one.
#pragma once

#include <cstdint>

class RaceIdHolder {
public:
    virtual ~RaceIdHolder() = default;
    virtual void SetRaceID(int32_t raceID) = 0;
};
