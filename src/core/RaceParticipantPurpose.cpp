/*
 * Sorts purposes into players and others and turns them into text, with the name table's length
 * deciding which values are known.
 */
#include "core/RaceParticipantPurpose.h"

#include <array>

namespace {

// The order must match the enum's values, because enumName uses the value as index: 2 finds
// "PLAYER_SINGLE". A purpose added without a name here is refused by isKnownEnumValue.
constexpr std::array<const char*, 11> kNames = {
    "NONE",           "PLAYER_TESTDRIVE", "PLAYER_SINGLE",     "ENEMY_SINGLE_KI_TRAINING_V8",
    "LOST_KI",        "ENEMY_SINGLE_KI",  "PLAYER_MULTI",      "PLAYER_MULTI_FAKE_SENDING",
    "PLAYER_ENEMY_TEST", "ENEMY_MULTI_HUMAN", "ENEMY_MULTI_KI",
};

}  // namespace

bool isPlayerPurpose(RaceParticipantPurpose purpose) {
    switch (purpose) {
        case RaceParticipantPurpose::PLAYER_TESTDRIVE:
        case RaceParticipantPurpose::PLAYER_SINGLE:
        case RaceParticipantPurpose::PLAYER_MULTI:
        case RaceParticipantPurpose::PLAYER_MULTI_FAKE_SENDING:
            return true;
        default:
            return false;
    }
}

bool isKnownEnumValue(RaceParticipantPurpose purpose) {
    const auto value = static_cast<int32_t>(purpose);
    return value >= 0 && value < static_cast<int32_t>(kNames.size());
}

std::string enumName(RaceParticipantPurpose purpose) {
    // Checked before indexing, so a value of 42 returns "42" and does not read past the table.
    if (!isKnownEnumValue(purpose)) return std::to_string(static_cast<int32_t>(purpose));
    return kNames[static_cast<size_t>(purpose)];
}
