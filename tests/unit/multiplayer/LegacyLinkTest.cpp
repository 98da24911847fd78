// The earlier link: record images byte for byte, frame decoding with its malformed cases, the
// connector's callbacks, and two ends talking over the in-memory link.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/link/LegacyLinkPlugin.h"
#include "engine/link/MemoryLinkPair.h"
#include "multiplayer/legacy/LegacyBluetoothConnector.h"
#include "multiplayer/legacy/MessageController.h"

namespace {

namespace C = Assets::Scripts::Connectivity;
namespace M = Assets::Scripts::Connectivity::MessageStructs;
using Bytes = std::vector<std::uint8_t>;
using Type = C::MessageController::BluetoothMessageTypes;
using MT = DEPRECATEDVehicle::MovementTypes;

// An expected image: little-endian values put at their offsets, the rest 0.
struct Image {
    // Public so that a chain of setters can end in .bytes and hand over the finished image.
    Bytes bytes;
    explicit Image(size_t size) : bytes(size, 0) {}
    Image& i32(size_t at, std::int32_t v) { return raw(at, static_cast<std::uint32_t>(v), 4); }
    Image& i64(size_t at, std::int64_t v) { return raw(at, static_cast<std::uint64_t>(v), 8); }
    // Copies the bit pattern instead of converting the number, so the comparison is exact to the
    // bit: 1.5f is stored as 0x3FC00000, bytes 00 00 C0 3F.
    Image& f32(size_t at, float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return raw(at, u, 4);
    }
    Image& vec(size_t at, glm::vec3 v) { return f32(at, v.x).f32(at + 4, v.y).f32(at + 8, v.z); }
    // Rotations travel as x, y, z, w, although glm's constructor takes w first.
    Image& rot(size_t at, glm::quat q) { return f32(at, q.x).f32(at + 4, q.y).f32(at + 8, q.z).f32(at + 12, q.w); }
    // Writes the n lowest bytes of v, least significant first: 77 over four bytes becomes 4D 00 00
    // 00. Negative values arrive here already cast to unsigned, so -5 as an i64 gives FB followed
    // by seven FF. The at() call throws if an offset runs past the image, so a wrong expected size
    // shows up at once.
    Image& raw(size_t at, std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.at(at + static_cast<size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
        return *this;
    }
};

const glm::vec3 kP{1.5f, -2.0f, 3.25f}, kV{-4.0f, 0.5f, 6.0f};
// Unit length, with the sign in y. Stored as x, y, z, w it reads 0.5, -0.5, 0.5, 0.5, so a writer
// that put w first would produce a different image.
const glm::quat kQ{0.5f, 0.5f, -0.5f, 0.5f};  // w, x, y, z

// Records holding an i64 are padded to a multiple of eight: the first one ends its movement type
// at 60 and is 64 bytes long. RaceTimeSubmission leaves 12 to 15 empty so that its time starts at
// 16, and SimplePostion keeps its time at 16, behind the position. The movement type travels as an
// i32 after the other fields, whatever its place among the constructor arguments. The
// server-player record has room for one float after the velocity, so 7 is stored at 48 and the 999
// does not travel.
TEST(LegacyRecords, ImagesMatchTheEarlierPhonesByteForByte) {
    struct Case {
        const char* name;
        Bytes actual, expected;
    } cases[] = {
        {"DrivingInformationMessage",
         C::MessageController::StructToBytes(M::DrivingInformationMessage(0x0102030405060708, MT::BRAKE, 77, kP, kQ, 10.5f,
                                                                             -1.0f, 0.25f, 120.0f)),
         Image(64).i64(0, 0x0102030405060708).i32(8, 77).vec(12, kP).rot(24, kQ).f32(40, 10.5f).f32(44, -1.0f)
             .f32(48, 0.25f).f32(52, 120.0f).i32(56, 3).bytes},
        {"DrivingInformationMessageCollision",
         C::MessageController::StructToBytes(M::DrivingInformationMessageCollision(42, MT::ACCELERATE, kP, kQ, kV, 800.0f, -12.0f)),
         Image(64).i64(0, 42).vec(8, kP).rot(20, kQ).vec(36, kV).f32(48, 800.0f).f32(52, -12.0f).i32(56, 1).bytes},
        {"DrivingInformationMessageCollisionClientPlayer",
         C::MessageController::StructToBytes(M::DrivingInformationMessageCollisionClientPlayer(43, MT::STAND, kP, kQ, kV, 1.0f, 2.0f)),
         Image(64).i64(0, 43).vec(8, kP).rot(20, kQ).vec(36, kV).f32(48, 1.0f).f32(52, 2.0f).i32(56, 0).bytes},
        {"DrivingInformationMessageCollisionServerPlayer",
         C::MessageController::StructToBytes(
             M::DrivingInformationMessageCollisionServerPlayer(44, MT::BRAKE_BACK, kP, kQ, kV, 999.0f, 7.0f)),
         Image(56).i64(0, 44).vec(8, kP).rot(20, kQ).vec(36, kV).f32(48, 7.0f).i32(52, 4).bytes},
        {"DrivingInformationMessageCollisionServerEnemy",
         C::MessageController::StructToBytes(
             M::DrivingInformationMessageCollisionServerEnemy(45, MT::ACCELERATE_BACK, kP, kQ, kV, 3.0f, 4.0f)),
         Image(64).i64(0, 45).vec(8, kP).rot(20, kQ).vec(36, kV).f32(48, 3.0f).f32(52, 4.0f).i32(56, 2).bytes},
        {"BlinkMessage", C::MessageController::StructToBytes(M::BlinkMessage(-5, 1234)), Image(16).i64(0, -5).i32(8, 1234).bytes},
        {"RequestRaceStart", C::MessageController::StructToBytes(M::RequestRaceStart(6, 3, 9)),
         Image(16).i64(0, 6).i32(8, 3).i32(12, 9).bytes},
        {"RequestRaceStartConfirmation", C::MessageController::StructToBytes(M::RequestRaceStartConfirmation(7, 1, 2)),
         Image(16).i64(0, 7).i32(8, 1).i32(12, 2).bytes},
        {"RaceStartCommand", C::MessageController::StructToBytes(M::RaceStartCommand(8, 3000)),
         Image(16).i64(0, 8).i64(8, 3000).bytes},
        {"RaceTimeSubmission", C::MessageController::StructToBytes(M::RaceTimeSubmission(9, 1, 65432)),
         Image(24).i64(0, 9).i32(8, 1).i64(16, 65432).bytes},
        {"SimplePostion", C::MessageController::StructToBytes(M::SimplePostion(kP, 10)), Image(24).vec(0, kP).i64(16, 10).bytes},
    };
    // Comparing whole vectors checks the length and the zero padding along with the fields; the
    // name tells which record differs.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(LegacyFrames, EachTypeDecodesAsItsOwnRecordOnTheLocalClock) {
    const std::int64_t sent = 1'700'000'000'000;
    // Builds a complete frame: one type byte, eight bytes of send time, then the record image from
    // byte 9 on.
    auto frame = [&](Type type, const Bytes& image) {
        return C::BluetoothConnector::ConcatTypeTimeAndData(static_cast<int>(type), image, sent);
    };
    EXPECT_EQ(frame(Type::SnycTimeBlink, {})[1], 0x00) << "send time is big-endian";
    EXPECT_EQ(frame(Type::SnycTimeBlink, {})[8], static_cast<std::uint8_t>(sent & 0xFF));
    Type type{};
    std::string problem;
    // The record's own time is 0 here. Decode must fill it from the frame header and subtract the
    // clock difference of 250 ms, giving 1,699,999,999,750.
    auto blink = C::MessageController::Decode(frame(Type::SnycTimeBlink, C::MessageController::StructToBytes(M::BlinkMessage(0, 55))),
                                              250, type, problem);
    ASSERT_TRUE(blink) << problem;
    ASSERT_TRUE(std::holds_alternative<M::BlinkMessage>(*blink)) << "type 1 is the blink, not a collision record";
    EXPECT_EQ(std::get<M::BlinkMessage>(*blink).blinkTime, 55);
    EXPECT_EQ(std::get<M::BlinkMessage>(*blink).sendTime, sent - 250);
    auto submission = C::MessageController::Decode(
        frame(Type::RaceTimeSubmission, C::MessageController::StructToBytes(M::RaceTimeSubmission(0, 1, 61000))), 0, type, problem);
    ASSERT_TRUE(submission && std::holds_alternative<M::RaceTimeSubmission>(*submission)) << problem;
    EXPECT_EQ(std::get<M::RaceTimeSubmission>(*submission).raceTime, 61000);
    // The records for these types share one layout of 64 bytes with the same offsets, so a single
    // collision image serves for all of them.
    const Type drivingTypes[] = {Type::DrivingInformationCollision, Type::DrivingInformationCollisionClientPlayer,
                                 Type::DrivingInformationCollisionServerEnemy};
    for (Type t : drivingTypes) {
        auto r = C::MessageController::Decode(
            frame(t, C::MessageController::StructToBytes(M::DrivingInformationMessageCollision(0, MT::BRAKE, kP, kQ, kV, 1, 2))), 0,
            type, problem);
        EXPECT_TRUE(r.has_value()) << static_cast<int>(t) << ": " << problem;
    }
}

// Feeds frames that break one rule each and expects a refusal, a count and a warning for every
// one, with nothing stored. The header needs nine bytes, so eight are too few. Types 0 and 11 lie
// just outside 1, the blink, and 10, the race time. The short images miss their record's size: 15
// bytes instead of 16 for the blink, 16 instead of 24 for the submission.
TEST(LegacyFrames, MalformedFramesAreDroppedNeverThrown) {
    auto withType = [](int type, Bytes image) { return C::BluetoothConnector::ConcatTypeTimeAndData(type, image, 1000); };
    Bytes nanSpeed = C::MessageController::StructToBytes(M::DrivingInformationMessage(0, MT::STAND, 1, kP, kQ, 0, 0, 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Offset 40 is the speed: 8 bytes of time, 4 for the i32, 12 of position and 16 of rotation
    // come before it. The rest of the image stays valid, so the NaN alone must cause the refusal.
    std::memcpy(nanSpeed.data() + 40, &nan, 4);
    Bytes badMovement = C::MessageController::StructToBytes(M::DrivingInformationMessage(0, MT::STAND, 1, kP, kQ, 0, 0, 0, 0));
    // This is the low byte of the little-endian movement type. The bytes above it are 0, so the
    // field reads as 9, beyond the highest movement value used in these tests, 4 for BRAKE_BACK.
    badMovement[56] = 9;
    const struct Case {
        const char* what;
        Bytes frame;
    } cases[] = {
        {"empty", {}},
        {"no full send time", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"type 0", withType(0, Bytes(16, 0))},
        {"type 11", withType(11, Bytes(16, 0))},
        {"type 255", withType(255, Bytes(64, 0))},
        {"short blink", withType(1, Bytes(15, 0))},
        {"short submission", withType(10, Bytes(16, 0))},
        {"header only", withType(9, {})},
        {"NaN speed", withType(2, nanSpeed)},
        {"movement type 9", withType(2, badMovement)},
    };
    engine::Engine e;
    auto& holder = e.createObject("LegacyLink");
    auto& controller = holder.addComponent<C::MessageController>();
    std::vector<std::string> warnings;
    // The capture writes into a local vector through a reference, so it must be removed before the
    // test returns. Other levels are ignored, to keep unrelated lines out of the count.
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
    for (const auto& c : cases) EXPECT_FALSE(controller.Receive(c.frame, 0)) << c.what;
    engine::Log::setCapture(nullptr);
    EXPECT_EQ(controller.dropped, static_cast<int>(std::size(cases)));
    // One warning per frame: a refusal may be neither silent nor reported twice.
    EXPECT_EQ(warnings.size(), std::size(cases));
    EXPECT_TRUE(controller.freshMessages.empty());
}

// A stored record gives way only to one with a strictly later send time. After 2000, both 1000 and
// a second 2000 are kept out, so the value 2 from the first frame survives. Fetching empties the
// place, which is why the second fetch reports failure.
TEST(LegacyFrames, OnlyANewerRecordReplacesTheStoredOneAndTakingRemovesIt) {
    engine::Engine e;
    auto& controller = e.createObject("LegacyLink").addComponent<C::MessageController>();
    auto blinkAt = [](std::int64_t t, std::int32_t value) {
        return C::BluetoothConnector::ConcatTypeTimeAndData(1, C::MessageController::StructToBytes(M::BlinkMessage(0, value)), t);
    };
    controller.Receive(blinkAt(2000, 2), 0);
    controller.Receive(blinkAt(1000, 1), 0);  // older: kept out
    controller.Receive(blinkAt(2000, 3), 0);  // same time: kept out
    bool success = false;
    EXPECT_EQ(controller.TryFetchMessage<M::BlinkMessage>(success).blinkTime, 2);
    EXPECT_TRUE(success);
    controller.TryFetchMessage<M::BlinkMessage>(success);
    EXPECT_FALSE(success);
}

TEST(LegacyConnector, CallbackTextsAreCheckedAndDevicesSplitAtTheFirstBar) {
    engine::Engine e;
    auto& connector = e.createObject("LegacyLink").addComponent<C::BluetoothConnector>();
    std::vector<std::string> errors;
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    // Each text breaks the integer format in its own way: nothing at all, trailing letters, a
    // fraction, a leading space, one more than the largest 32-bit value, a doubled sign. A refused
    // text must leave clockDifferenceSet false, so that a bad callback is not mistaken for a
    // difference of 0.
    for (const char* bad : {"", "12a", "5.0", " 5", "2147483648", "--3"}) {
        connector.setClockDifference(bad);
        EXPECT_FALSE(connector.clockDifferenceSet) << '"' << bad << '"';
    }
    connector.connectionMade("");
    engine::Log::setCapture(nullptr);
    // Six bad clock texts plus the empty connectionMade text, one error line each.
    EXPECT_EQ(errors.size(), 7u);
    EXPECT_EQ(connector.IsServer(), false);
    connector.setClockDifference("-250");
    EXPECT_EQ(connector.clockDifference, -250);
    EXPECT_TRUE(connector.clockDifferenceSet && connector.pingTimeSet);
    // sendMessage returns how many components took the call. An object without the connector gives
    // 0, and the connector's own object gives 1 and runs the method, where "1" means this end is
    // the server.
    EXPECT_EQ(e.createObject("other").sendMessage("connectionMade", "1"), 0);
    EXPECT_EQ(connector.object().sendMessage("connectionMade", "1"), 1);
    EXPECT_TRUE(connector.IsServer());

    const auto device = C::BluetoothConnector::ParseDeviceEntry("AA:BB|Pixel|Car");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->mac, "AA:BB");
    EXPECT_EQ(device->name, "Pixel|Car") << "parts after the first bar keep their separator";
    EXPECT_FALSE(C::BluetoothConnector::ParseDeviceEntry("no bar"));
}

// Walks the whole path: enabling, accepting a connection, synchronising clocks, then receiving a
// record. The pair's clock stands still at 1,000,000 and the peer's runs 300 ms ahead, so the
// expected times can be worked out by hand.
TEST(LegacyConnector, TwoEndsLinkSyncClocksAndExchangeRecords) {
    engine::link::MemoryLinkPair pair([] { return std::int64_t{1'000'000}; });
    pair.setClockOffsetMs(300);
    pair.pair();
    engine::Engine e;
    // PluginInstance is static and has to be set before the connector is added and frames run. The
    // name given to the plug-in must match the object created below, because the callbacks are
    // delivered to an object by name.
    C::BluetoothConnector::PluginInstance = std::make_shared<engine::link::LegacyLinkPlugin>(pair.first(), "LegacyLink");
    auto& holder = e.createObject("LegacyLink");
    auto& connector = holder.addComponent<C::BluetoothConnector>();
    auto& controller = holder.addComponent<C::MessageController>();
    e.runFrames(2);  // bluetoothEnabled("true"): this end builds the server
    pair.second()->connectToDevice(pair.first()->address(), 1);
    // Polls for up to 30 frames instead of running a fixed number, since the synchronisation takes
    // several exchanges; the ASSERT below catches the case where it never finishes.
    for (int i = 0; i < 30 && !connector.clockDifferenceSet; ++i) e.runFrames(1);
    EXPECT_TRUE(connector.IsServer()) << "the end that accepted is the server";
    ASSERT_TRUE(connector.clockDifferenceSet);
    // The peer's frames arrive stamped on its clock and are moved onto ours.
    const std::int64_t peerNow = 1'000'000 + 300;
    // The frame is stamped 1,000,300 on the peer's clock. With a clock difference of about 300 it
    // should come out near 1,000,000, and the check below allows 5 ms for the estimate.
    pair.second()->sendMessage(C::BluetoothConnector::ConcatTypeTimeAndData(
        10, C::MessageController::StructToBytes(M::RaceTimeSubmission(0, 1, 59000)), peerNow));
    e.runFrames(3);
    auto submission = controller.TryFetchMessage<M::RaceTimeSubmission>();
    ASSERT_TRUE(submission);
    EXPECT_EQ(submission->raceTime, 59000);
    EXPECT_NEAR(static_cast<double>(submission->sendTime), 1'000'000.0, 5.0);
    // The static pointer would otherwise outlive this test's link pair and be picked up by the
    // next connector.
    C::BluetoothConnector::PluginInstance.reset();
}

}  // namespace
