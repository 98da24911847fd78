// Record images byte for byte (sizes, offsets, little-endian, padding), round trips, and the
// checks a received image must pass.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/MenuSettings.h"
#include "multiplayer/MessageProcessingUtils.h"
#include "multiplayer/MessageRecords.h"
#include "unit/multiplayer/GoldenImage.h"

using namespace MessageStructs;
using multiplayer_test::GoldenImage;
using Utils = MessageProcessingUtils;

namespace {

// Turns a record into its bytes and checks the length against the record's declared Size on the
// way, so every image test also covers that constant. A wrong length is reported without stopping
// the test, and the comparison that follows then shows where the bytes differ.
template <class T>
std::vector<std::uint8_t> image(const T& record) {
    auto bytes = Utils::ConvertStructToByteArray(record);
    EXPECT_EQ(bytes.size(), T::Size);
    return bytes;
}

TEST(MessageRecordImages, SmallRecords) {
    EXPECT_EQ(image(EmptyMessage()), GoldenImage(4).bytes);
    // The constructor argument is not kept: passing 7 still leaves 42. The default record above,
    // by contrast, writes four zero bytes.
    EXPECT_EQ(EmptyMessage(7).i, 42);
    EXPECT_EQ(image(Basic(0x0102030405060708)), GoldenImage(8).i64(0, 0x0102030405060708).bytes);
    // Written out byte by byte, without GoldenImage, as an independent check of little-endian
    // two's complement: -2 is 0xFFFFFFFE, lowest byte first.
    EXPECT_EQ(image(Int(-2)), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(image(Participant(5)), GoldenImage(4).i32(0, 5).bytes);
    EXPECT_EQ(image(TestMessage(10)), GoldenImage(4).i32(0, 10).bytes);
    EXPECT_EQ(image(Time(1, 2)), GoldenImage(16).i64(0, 1).i64(8, 2).bytes);
    EXPECT_EQ(image(FinishedRace(99)), GoldenImage(8).i64(0, 99).bytes);
    EXPECT_EQ(image(SettingSelectedVehicle()), GoldenImage(1).bytes);
}

// Records holding an int64 are rounded up to a multiple of eight. Countdown has 20 bytes of fields
// and takes 24; the rocket generation has 28 and takes 32. In the explosion record the killed flag
// fills those last four bytes as an i32, so it has the same size with no padding left.
TEST(MessageRecordImages, TimedRecordsArePaddedToEightBytes) {
    EXPECT_EQ(image(Countdown(1700000000123, 1700000004123, 77)),
              GoldenImage(24).i64(0, 1700000000123).i64(8, 1700000004123).i32(16, 77).bytes);
    // The int64 after the int32 starts at 8, not 4.
    EXPECT_EQ(image(RaceResult(3, 65432)), GoldenImage(16).i32(0, 3).i64(8, 65432).bytes);
    EXPECT_EQ(image(Rocket_Following_Generation(11, 22, 1, 4, 1, 0)),
              GoldenImage(32).i64(0, 11).i32(8, 22).i32(12, 1).i32(16, 4).i32(20, 1).i32(24, 0).bytes);
    EXPECT_EQ(image(Rocket_Following_Explosion(11, 22, 1, 4, 1, 0, true)),
              GoldenImage(32).i64(0, 11).i32(8, 22).i32(12, 1).i32(16, 4).i32(20, 1).i32(24, 0).i32(28, 1).bytes);
}

// The quaternion is given with w first and stored with w last, so 0.5 moves to offset 44. It is
// not of unit length, and the writer must store it as it is. Each bool takes four bytes, which
// brings the record to 88, already a multiple of eight.
TEST(MessageRecordImages, DrivingInfo02) {
    const DrivingInfo02 info(1234, 7, 99, 1, {1.5f, -2.0f, 3.25f}, glm::quat(0.5f, 0.1f, 0.2f, 0.3f),
                             {4.0f, 5.0f, 6.0f}, {-0.5f, 0.25f, 0.125f}, 0.75f, -1.0f, true, true);
    const auto expected = GoldenImage(88)
                              .i64(0, 1234).i32(8, 7).i32(12, 99).i32(16, 1)
                              .f32(20, 1.5f).f32(24, -2.0f).f32(28, 3.25f)
                              .f32(32, 0.1f).f32(36, 0.2f).f32(40, 0.3f).f32(44, 0.5f)
                              .f32(48, 4.0f).f32(52, 5.0f).f32(56, 6.0f)
                              .f32(60, -0.5f).f32(64, 0.25f).f32(68, 0.125f)
                              .f32(72, 0.75f).f32(76, -1.0f).i32(80, 1).i32(84, 1);
    EXPECT_EQ(image(info), expected.bytes);
}

// The fields end at 76 and the int64 at the front rounds the size up to 80, so the last four bytes
// must be zero.
TEST(MessageRecordImages, RocketData) {
    const Rocket_Following_Data data(5, 6, 7, 1, 2, {1, 2, 3}, glm::quat(1, 0, 0, 0), {4, 5, 6}, {7, 8, 9});
    const auto expected = GoldenImage(80)
                              .i64(0, 5).i32(8, 6).i32(12, 7).i32(16, 1).i32(20, 2)
                              .f32(24, 1).f32(28, 2).f32(32, 3)
                              .f32(36, 0).f32(40, 0).f32(44, 0).f32(48, 1)
                              .f32(52, 4).f32(56, 5).f32(60, 6).f32(64, 7).f32(68, 8).f32(72, 9);
    EXPECT_EQ(image(data), expected.bytes);
}

// Unlike DrivingInfo02, this record puts the rotation before the position, at 12 and 28. The two
// share no layout, and one cannot be read as the other.
TEST(MessageRecordImages, DrivingInfo01) {
    const DrivingInfo01 info(9, 3, glm::quat(1, 0, 0, 0), {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 0.5f, -0.5f);
    const auto expected = GoldenImage(72)
                              .i64(0, 9).i32(8, 3).f32(12, 0).f32(16, 0).f32(20, 0).f32(24, 1)
                              .f32(28, 1).f32(32, 2).f32(36, 3).f32(40, 4).f32(44, 5).f32(48, 6)
                              .f32(52, 7).f32(56, 8).f32(60, 9).f32(64, 0.5f).f32(68, -0.5f);
    EXPECT_EQ(image(info), expected.bytes);
}

// A valid record whose neighbouring fields mostly differ, so that swapped fields change the image.
// The later tests damage one field of it at a time, so it must itself pass the reader's checks;
// the paint 9 is the highest value before the refused 10.
MenuSettingsTransfer sampleSettings() {
    MenuSettingsTransfer m;
    m.singleMultiPlayerMode = 1;
    m.gameMode = 0;
    m.vehicleMainPlayer = 5;
    m.materialOfMainPlayer = 9;
    m.nameOfMainPlayer = "Ana";
    m.selectedMap = 4;
    m.mapDirection = RaceDirection::REVERSED;
    m.numberOfLaps = 3;
    m.playerSelection = 1;
    m.vehicleMultiplayerEnemy = 2;
    m.materialOfMultiplayerEnemy = 0;
    m.nameOfMultiplayerEnemy = "Bo";
    m.tournamentMap1 = 0;
    m.tournamentMap2 = 3;
    m.tournamentMap3 = 5;
    m.tournamentDirection1 = RaceDirection::NORMAL;
    m.tournamentDirection2 = RaceDirection::REVERSED;
    m.tournamentDirection3 = RaceDirection::REVERSED;
    return m;
}

// Each name has a field of 50 bytes, followed by two of padding so that the next int32 is aligned:
// 16 + 50 = 66, and the map starts at 68. The second name likewise runs from 92 to 142, and the
// tournament maps start at 144.
TEST(MessageRecordImages, MenuSettingsTransfer) {
    const auto expected = GoldenImage(168)
                              .i32(0, 1).i32(4, 0).i32(8, 5).i32(12, 9).text(16, "Ana")
                              .i32(68, 4).i32(72, 1).i32(76, 3).i32(80, 1).i32(84, 2).i32(88, 0).text(92, "Bo")
                              .i32(144, 0).i32(148, 3).i32(152, 5).i32(156, 0).i32(160, 1).i32(164, 1);
    EXPECT_EQ(image(sampleSettings()), expected.bytes);
}

template <class T>
T roundTrip(const T& record) {
    return Utils::ConvertByteArrayToStruct<T>(Utils::ConvertStructToByteArray(record));
}

TEST(MessageRecordRoundTrips, EveryFieldComesBack) {
    const auto m = roundTrip(sampleSettings());
    // Comparing the images again covers every field that travels, without listing them one by one.
    EXPECT_EQ(Utils::ConvertStructToByteArray(m), Utils::ConvertStructToByteArray(sampleSettings()));
    EXPECT_EQ(m.nameOfMainPlayer, "Ana");
    EXPECT_EQ(m.tournamentDirection3, RaceDirection::REVERSED);

    // Mode 3 is the highest the reader takes; 4 is refused further down. The two flags differ, so
    // a mix-up between them would show.
    const DrivingInfo02 info(1, 2, 3, 3, {1, 2, 3}, glm::quat(0, 0, 1, 0), {4, 5, 6}, {7, 8, 9}, 0.5f, 0.25f, false, true);
    const auto back = roundTrip(info);
    EXPECT_EQ(back.mode, 3);
    EXPECT_EQ(back.rotation.y, 1.0f);
    EXPECT_EQ(back.velocity, info.velocity);
    EXPECT_FALSE(back.isDrifting);
    EXPECT_TRUE(back.hasBoostActive);

    EXPECT_EQ(roundTrip(Countdown(-5, 6, -7)).sendTime, -5);
    // This value needs more than 32 bits, so a time cut to an int32 on either side would fail
    // here.
    EXPECT_EQ(roundTrip(RaceResult(1, 123456789012)).raceTime, 123456789012);
    EXPECT_TRUE(roundTrip(Rocket_Following_Explosion(1, 2, 3, 4, 5, 6, true)).killed);
    EXPECT_EQ(roundTrip(Rocket_Following_Generation(1, 2, 3, 4, 5, 6)).aim_ID, 6);
    EXPECT_EQ(roundTrip(Rocket_Following_Data(1, 2, 3, 4, 5, {}, glm::quat(1, 0, 0, 0), {}, {0, -9.81f, 0})).acceleration.y,
              -9.81f);
}

TEST(MessageRecordReading, AnyNonZeroFlagIsTrueAndLongerInputIsReadOnlyThatFar) {
    auto bytes = Utils::ConvertStructToByteArray(DrivingInfo02());
    // Offset 80 is the drifting flag. Writers store 1 for true, but the reader has to accept other
    // non-zero values as well.
    bytes[80] = 2;
    // Makes the input 90 bytes long for a record of 88; the two extra bytes must be ignored, not
    // refused.
    bytes.insert(bytes.end(), {0xAA, 0xBB});
    const auto info = Utils::ConvertByteArrayToStruct<DrivingInfo02>(bytes);
    EXPECT_TRUE(info.isDrifting);
    EXPECT_FALSE(info.hasBoostActive);
}

TEST(MessageRecordReading, ShortInputThrows) {
    // One byte less than the record needs, 87 instead of 88, the closest miss there is.
    const std::vector<std::uint8_t> bytes(DrivingInfo02::Size - 1, 0);
    EXPECT_THROW(Utils::ConvertByteArrayToStruct<DrivingInfo02>(bytes), ConnectivityExceptions::MessageFormatError);
}

// One damaged field: the 32-bit value is written over the image at the offset, low byte first.
// Floats are given as their bit patterns, so integers and floats can share a table.
struct BadImage {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
};

// Starts each case from a fresh valid image and overwrites one field, so the refusal can come from
// nothing else. The offsets are those of the image tests above: 16 is the mode, 20 the first
// position value, 52 the second velocity value and 76 the steering. For the rotation it is enough
// to clear w at 44, which leaves a quaternion of length zero that describes no rotation.
TEST(MessageRecordReading, ValuesNoSenderWritesAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const BadImage cases[] = {
        {"mode above SWIMMING", 16, 4},
        {"negative mode", 16, 0xFFFFFFFF},
        {"NaN position", 20, std::bit_cast<std::uint32_t>(nan)},
        {"infinite velocity", 52, std::bit_cast<std::uint32_t>(inf)},
        {"NaN steering", 76, std::bit_cast<std::uint32_t>(nan)},
        {"zero rotation", 44, 0},  // x, y, z already 0 in a default record
    };
    for (const auto& c : cases) {
        auto bytes = Utils::ConvertStructToByteArray(DrivingInfo02());
        for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        std::string problem;
        EXPECT_FALSE(Utils::TryConvertByteArrayToStruct<DrivingInfo02>(bytes, problem)) << c.what;
        // The caller must also be told why; a refusal without a text would leave nothing to log.
        EXPECT_FALSE(problem.empty()) << c.what;
    }
    // Mostly the first value beyond a range, to catch a limit that is off by one. Zero laps is
    // refused although zero is valid for the maps and vehicles around it, and 0xFFFFFFFF reads as
    // -1 in a signed field.
    const BadImage menuCases[] = {
        {"game mode 2", 4, 2}, {"vehicle 9", 8, 9}, {"paint 10", 12, 10}, {"map 8", 68, 8},
        {"direction 2", 72, 2}, {"zero laps", 76, 0}, {"player 3", 80, 3}, {"tournament direction -1", 164, 0xFFFFFFFF},
    };
    for (const auto& c : menuCases) {
        auto bytes = Utils::ConvertStructToByteArray(sampleSettings());
        for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        std::string problem;
        EXPECT_FALSE(Utils::TryConvertByteArrayToStruct<MenuSettingsTransfer>(bytes, problem)) << c.what;
    }
    auto result = Utils::ConvertStructToByteArray(RaceResult(1, 5));
    // Byte 15 is the top byte of the little-endian race time stored at 8 to 15. Setting its
    // highest bit makes the 5 negative.
    result[15] = 0x80;  // a negative race time
    std::string problem;
    EXPECT_FALSE(Utils::TryConvertByteArrayToStruct<RaceResult>(result, problem));
}

// The field holds 50 bytes, of which the last is kept for the NUL, so at most 49 bytes of text
// fit. A character is taken whole or not at all: 24 two-byte characters fill 48 bytes and a 25th
// would need 50, and 12 four-byte ones also end at 48. Both are therefore cut at 48, not 49.
TEST(MessageRecordTexts, LongNamesAreCutToFitTheirField) {
    struct Case {
        const char* what;
        std::string name;
        std::string travels;
    };
    const std::string sixty(60, 'x');
    std::string accents, emoji;
    for (int i = 0; i < 30; ++i) accents += "\xC3\xA9";          // é: 2 bytes, 1 unit
    // Thirteen of these make 52 bytes but 26 UTF-16 units, so a limit counted in units instead of
    // bytes would let the name overflow.
    for (int i = 0; i < 13; ++i) emoji += "\xF0\x9F\x9A\x97";     // 🚗: 4 bytes, 2 units
    const Case cases[] = {
        {"60 ASCII characters keep 49", sixty, std::string(49, 'x')},
        {"two-byte characters stop before byte 49", accents, accents.substr(0, 48)},
        {"four-byte characters are never split", emoji, emoji.substr(0, 48)},
        {"broken UTF-8 is replaced", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"an empty name", "", ""},
    };
    for (const auto& c : cases) {
        MenuSettingsTransfer m;
        m.nameOfMainPlayer = c.name;
        const auto bytes = Utils::ConvertStructToByteArray(m);
        EXPECT_EQ(bytes[16 + 49], 0) << c.what;  // the field always ends in its NUL
        EXPECT_EQ(bytes[68], 0) << c.what;       // and never spills into the next field
        EXPECT_EQ(Utils::ConvertByteArrayToStruct<MenuSettingsTransfer>(bytes).nameOfMainPlayer, c.travels) << c.what;
    }
}

TEST(MessageRecordTexts, AFieldWithoutItsNulIsReadWithinTheField) {
    auto bytes = Utils::ConvertStructToByteArray(sampleSettings());
    // Overwrites the whole field, 16 to 65, including the NUL. The reader must stop at the field's
    // end and return 50 characters, one more than a writer ever puts there, without running on
    // into the padding or the map.
    std::fill(bytes.begin() + 16, bytes.begin() + 66, static_cast<std::uint8_t>('z'));
    EXPECT_EQ(Utils::ConvertByteArrayToStruct<MenuSettingsTransfer>(bytes).nameOfMainPlayer, std::string(50, 'z'));
}

// The expected values are casts of the menu's own enums, so this checks which choice lands in
// which field, while the numeric ranges are covered by the reading tests. The choices differ
// between the two players, so mixing up main player and enemy would show.
TEST(MessageRecordImages, MenuSettingsTransferCopiesTheMenuChoicesByName) {
    MenuSettings menu("Ana");
    menu.singleMultiPlayerMode = SingleMultiPlayerMode::Multiplayer;
    menu.gameMode = GameMode::TOURNAMENT;
    menu.vehicleMainPlayer = AvailableVehicles::SmallBus;
    menu.materialOfMainPlayer = AvailabeMaterials::GOLD;
    menu.selectedMap = AvailableMaps::Desert;
    menu.mapDirection = RaceDirection::REVERSED;
    menu.numberOfLaps = 3;
    menu.playerSelection = PlayerSelection::PLAYER2;
    menu.vehicleMultiplayerEnemy = AvailableVehicles::Forklift;
    menu.materialOfMultiplayerEnemy = AvailabeMaterials::LIME;
    menu.price = 999.0f;  // does not travel
    // The three map and direction pairs are spread over six separate fields. Only the middle
    // direction is reversed, so a shifted index would be noticed in the check of
    // tournamentDirection2.
    menu.tournamentMaps = {{{AvailableMaps::Port, RaceDirection::NORMAL},
                            {AvailableMaps::Hills, RaceDirection::REVERSED},
                            {AvailableMaps::Desert, RaceDirection::NORMAL}}};
    const MenuSettingsTransfer m(menu);
    EXPECT_EQ(m.singleMultiPlayerMode, static_cast<int32_t>(SingleMultiPlayerMode::Multiplayer));
    EXPECT_EQ(m.gameMode, static_cast<int32_t>(GameMode::TOURNAMENT));
    EXPECT_EQ(m.vehicleMainPlayer, static_cast<int32_t>(AvailableVehicles::SmallBus));
    EXPECT_EQ(m.materialOfMainPlayer, static_cast<int32_t>(AvailabeMaterials::GOLD));
    EXPECT_EQ(m.nameOfMainPlayer, "Ana");
    EXPECT_EQ(m.selectedMap, static_cast<int32_t>(AvailableMaps::Desert));
    EXPECT_EQ(m.mapDirection, RaceDirection::REVERSED);
    EXPECT_EQ(m.numberOfLaps, 3);
    EXPECT_EQ(m.playerSelection, static_cast<int32_t>(PlayerSelection::PLAYER2));
    EXPECT_EQ(m.vehicleMultiplayerEnemy, static_cast<int32_t>(AvailableVehicles::Forklift));
    EXPECT_EQ(m.materialOfMultiplayerEnemy, static_cast<int32_t>(AvailabeMaterials::LIME));
    EXPECT_EQ(m.nameOfMultiplayerEnemy, "");  // not known yet
    EXPECT_EQ(m.tournamentMap1, static_cast<int32_t>(AvailableMaps::Port));
    EXPECT_EQ(m.tournamentMap2, static_cast<int32_t>(AvailableMaps::Hills));
    EXPECT_EQ(m.tournamentMap3, static_cast<int32_t>(AvailableMaps::Desert));
    EXPECT_EQ(m.tournamentDirection2, RaceDirection::REVERSED);
}

}  // namespace
