// What drives a participant's car; it selects the car's control class. RaceParticipant names it
// RaceParticipant::Purpose.
#pragma once

#include <cstdint>
#include <string>

enum class RaceParticipantPurpose : int32_t {
    NONE = 0,
    PLAYER_TESTDRIVE = 1,
    PLAYER_SINGLE = 2,
    ENEMY_SINGLE_KI_TRAINING_V8 = 3,
    LOST_KI = 4,
    ENEMY_SINGLE_KI = 5,
    PLAYER_MULTI = 6,
    PLAYER_MULTI_FAKE_SENDING = 7,
    PLAYER_ENEMY_TEST = 8,
    ENEMY_MULTI_HUMAN = 9,
    ENEMY_MULTI_KI = 10,
};

// The human-player purposes: test drive, single player, multiplayer and its same-phone test.
bool isPlayerPurpose(RaceParticipantPurpose purpose);
// The value's name ("PLAYER_SINGLE"); an unnamed value gives its number.
std::string enumName(RaceParticipantPurpose purpose);
bool isKnownEnumValue(RaceParticipantPurpose purpose);
