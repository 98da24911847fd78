// A running participant ID. Nothing in the game calls it; IDs come from the game flow.
#pragma once

#include <cstdint>

class ParticipantIDGenerator {
public:
    static int32_t GenerateParticipantID() { return nextParticipantID++; }

    static inline int32_t nextParticipantID = 0;
};
