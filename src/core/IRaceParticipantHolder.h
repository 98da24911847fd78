// Whatever on a car knows the race participant driving it: the car control implements it, so that
// track elements can tell which participant a car's collider belongs to.
#pragma once

class RaceParticipant;

class IRaceParticipantHolder {
public:
    // Null while the car drives outside a race (test scenes, the showroom).
    virtual RaceParticipant* GetRaceParticipant() const = 0;

protected:
    ~IRaceParticipantHolder() = default;
};
