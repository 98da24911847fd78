// The message keys: the first byte of every message names what its record is. Values are fixed
// by the wire format; both phones must agree on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace MessageStructs {

enum class Keys : std::int32_t {
    DRIVING_INFO = 0,
    REQUEST_PARTICIPANT_ID = 1,
    SUBMIT_PARTICIPANT_ID = 2,
    START_LOADING_MAP = 3,
    CHECK_BT_CONNECTION = 4,
    START_COUNTDOWN = 5,
    EXCHANGE_MENU_SETTINGS = 6,
    READY_TO_LOAD_MAP_SERVER = 7,
    READY_TO_LOAD_MAP_CLIENT = 8,
    READY_TO_START_COUNTDOWN = 9,
    BLUETOOTH_CONNECTION_MADE = 10,
    SETTING_SELECTED_MAP = 11,
    SUBMIT_PARTICIPANT = 12,
    SUBMIT_RACE_TIME = 13,
    FINISHED_RACE = 14,
    PAUSE_GAME = 15,
    UNPAUSE_GAME = 16,
    HARD_EXIT_GAME = 17,
    RESTART_GAME = 18,
    RACE_RESULTS_CONTINUE = 19,
    TOURNAMENT_RESULTS_CONTINUE = 20,
    DRIVING_INFO_2 = 21,
    ROCKET_FOLLOWING_GENERATION = 22,
    ROCKET_FOLLOWING_EXPLOSION = 23,
    ROCKET_FOLLOWING_DATA = 24,
};

inline constexpr int kKeyCount = 25;

constexpr std::uint8_t keyByte(Keys key) { return static_cast<std::uint8_t>(key); }
const char* keyName(std::uint8_t key);

// The smallest record image any sender puts on the key; 0 for a key no record travels on.
std::size_t minimumRecordSize(std::uint8_t key);

// Why a received message (key byte first) must not be stored: unknown key, a key no record travels
// on, or fewer bytes than the smallest record of its key. Empty when it may be stored.
std::string checkIncomingMessage(std::span<const std::uint8_t> message);

}  // namespace MessageStructs
