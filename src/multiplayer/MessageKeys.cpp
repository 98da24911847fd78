// Key names and the smallest record each key carries.
#include "multiplayer/MessageKeys.h"

#include <fmt/format.h>

#include <array>

#include "multiplayer/MessageRecords.h"

namespace MessageStructs {
namespace {

// The link test benches' cube record (position, rotation, frame), sent on keys 1 to 4.
constexpr std::size_t kCubeRecordSize = 32;

struct KeyInfo {
    const char* name;
    std::size_t minimumSize;  // 0: no record travels on the key
};

// The position in the table is the key's value, so the rows must follow the order of Keys: row 21
// is DRIVING_INFO_2. A row out of place would check messages against another record's size. Where
// senders put different records on one key, the smaller size belongs here, or the shorter record
// would be refused.
constexpr std::array<KeyInfo, kKeyCount> kKeys{{
    {"DRIVING_INFO", TestMessage::Size},
    {"REQUEST_PARTICIPANT_ID", Basic::Size},
    {"SUBMIT_PARTICIPANT_ID", Int::Size},
    {"START_LOADING_MAP", kCubeRecordSize},
    {"CHECK_BT_CONNECTION", kCubeRecordSize},
    {"START_COUNTDOWN", Countdown::Size},
    {"EXCHANGE_MENU_SETTINGS", MenuSettingsTransfer::Size},
    {"READY_TO_LOAD_MAP_SERVER", Basic::Size},  // the earlier lobby sends a Basic here
    {"READY_TO_LOAD_MAP_CLIENT", MenuSettingsTransfer::Size},
    {"READY_TO_START_COUNTDOWN", Basic::Size},
    {"BLUETOOTH_CONNECTION_MADE", 0},
    {"SETTING_SELECTED_MAP", 0},
    {"SUBMIT_PARTICIPANT", Participant::Size},
    {"SUBMIT_RACE_TIME", RaceResult::Size},
    {"FINISHED_RACE", 0},
    {"PAUSE_GAME", Basic::Size},
    {"UNPAUSE_GAME", Basic::Size},
    {"HARD_EXIT_GAME", Basic::Size},
    {"RESTART_GAME", Basic::Size},
    {"RACE_RESULTS_CONTINUE", EmptyMessage::Size},
    {"TOURNAMENT_RESULTS_CONTINUE", EmptyMessage::Size},
    {"DRIVING_INFO_2", DrivingInfo02::Size},
    {"ROCKET_FOLLOWING_GENERATION", Rocket_Following_Generation::Size},
    {"ROCKET_FOLLOWING_EXPLOSION", Rocket_Following_Explosion::Size},
    {"ROCKET_FOLLOWING_DATA", Rocket_Following_Data::Size},
}};

}  // namespace

const char* keyName(std::uint8_t key) { return key < kKeyCount ? kKeys[key].name : "UNKNOWN"; }

// An unknown key gives 0, just like a key without a record, so this result alone cannot tell them
// apart.
std::size_t minimumRecordSize(std::uint8_t key) { return key < kKeyCount ? kKeys[key].minimumSize : 0; }

// The order of the checks matters: the key byte is read once the message is known not to be empty,
// and the table is indexed once the key is in range.
std::string checkIncomingMessage(std::span<const std::uint8_t> message) {
    if (message.empty()) return "empty message";
    const std::uint8_t key = message[0];
    if (key >= kKeyCount) return fmt::format("unknown key {}", key);
    const std::size_t minimum = kKeys[key].minimumSize;
    if (minimum == 0) return fmt::format("no record travels on key {} ({})", key, kKeys[key].name);
    // The key byte is not part of the record. SUBMIT_PARTICIPANT_ID needs 4 bytes, so a 5-byte
    // message passes and a 4-byte one is refused as having 3. Longer records pass.
    if (message.size() - 1 < minimum)
        return fmt::format("record of key {} ({}) has {} bytes, needs {}", key, kKeys[key].name, message.size() - 1,
                           minimum);
    return {};
}

}  // namespace MessageStructs
