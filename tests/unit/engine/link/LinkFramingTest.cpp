// The link's own building blocks: stream framing, the clock offset estimate, UTF-8 from the wire,
// discovery and handshake parsing, and the identity and pairing files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/link/ClockSyncEstimator.h"
#include "engine/link/DeviceAddress.h"
#include "engine/link/DeviceIdentity.h"
#include "engine/link/DiscoveryProtocol.h"
#include "engine/link/PairingList.h"
#include "engine/link/PeerProtocol.h"
#include "engine/link/RecordStream.h"
#include "engine/link/Utf8.h"

using namespace engine::link;

namespace {

// Exercises the link's parsers and small stores directly, without opening a connection. Most tests
// build a valid message with the matching encoder, check that it reads back, then damage it and
// expect a refusal. Other tests give fixed samples to the clock estimate and raw bytes to the text
// cleaner. The last two work on files in a temporary folder and reopen them to see what was really
// stored.
TEST(RecordStreamReader, ReassemblesRecordsFedByteByByte) {
    Bytes stream;
    appendLengthPrefixed(stream, Bytes{1, 2, 3});
    appendLengthPrefixed(stream, Bytes{4});
    // 16 is the longest record this reader accepts; the next test uses the same limit.
    RecordStreamReader reader(16);
    std::vector<Bytes> got;
    for (std::uint8_t b : stream) {
        // One byte at a time splits the length prefix as well as the contents, so next() has to
        // report nothing until a record is complete.
        reader.feed(std::span<const std::uint8_t>(&b, 1));
        while (auto r = reader.next()) got.push_back(*r);
    }
    EXPECT_EQ(got, (std::vector<Bytes>{{1, 2, 3}, {4}}));
    EXPECT_EQ(reader.buffered(), 0u);
}

TEST(RecordStreamReader, ABadLengthKillsTheStream) {
    // A zero length, one more than the limit of 16, and a value that would turn negative as a
    // signed 32-bit number.
    for (const std::uint32_t length : {0u, 17u, 0x80000000u}) {
        RecordStreamReader reader(16);
        Bytes stream;
        appendBigEndian32(stream, length);
        // The 20 filler bytes are enough for a 17-byte record, so next() returns nothing because
        // of the length and not because data is missing.
        stream.resize(stream.size() + 20, 9);
        reader.feed(stream);
        EXPECT_FALSE(reader.next()) << length;
        EXPECT_TRUE(reader.failed()) << length;
        // A correct record is added and everything is fed again. The failure has to stick, as the
        // reader can no longer know where a record begins.
        appendLengthPrefixed(stream, Bytes{1});
        reader.feed(stream);
        EXPECT_FALSE(reader.next()) << "nothing after a bad length is trusted";
    }
}

TEST(ClockSyncEstimator, KeepsTheExchangeWithTheShortestRoundTrip) {
    ClockSyncEstimator estimator;
    // Peer clock = local + 1000. A slow exchange with a lopsided delay, then a quick even one.
    EXPECT_TRUE(estimator.addSample(0, 1090, 100));    // out 90 ms, back 10 ms: estimate 1040
    // The offset is the peer's time minus the midpoint of sending and receiving: 1204 - 204 =
    // 1000, with a round trip of 8.
    EXPECT_TRUE(estimator.addSample(200, 1204, 208));  // 4 ms each way: exact
    // The round trip is 60 and the estimate would be 1350 - 330 = 1020. The sample is counted but
    // does not replace the better one.
    EXPECT_TRUE(estimator.addSample(300, 1350, 360));
    // Received before it was sent (499 < 500), so it is refused and not counted.
    EXPECT_FALSE(estimator.addSample(500, 1500, 499));
    EXPECT_EQ(estimator.sampleCount(), 3);
    EXPECT_EQ(estimator.offsetMs(), 1000);
    EXPECT_EQ(estimator.roundTripMs(), 8);
}

TEST(Utf8, DecodingNeverReadsPastTheEndAndReplacesBrokenSequences) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The bytes EF BF BD are the replacement character U+FFFD, written once for each byte that
    // cannot be decoded, so a broken pair gives two. The control character case is split into two
    // literals because the hex escape would otherwise take in the b that follows.
    const Case cases[] = {
        {"abc", "abc"},
        {"\xC3", "\xEF\xBF\xBD"},                       // truncated two-byte sequence
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},       // truncated three-byte sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},       // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"a\x01" "b\x7F", "ab"},                        // control characters dropped
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::sanitize(c.in, 64, true), c.out) << c.in;
    EXPECT_EQ(utf8::sanitize("\xC3\xA9\xC3\xA9", 3, true), "\xC3\xA9");  // cut between code points
}

TEST(DiscoveryDatagrams, RoundTripAndRejectAnythingElse) {
    const DiscoveryDatagram announce{DiscoveryKind::Announce, "02:11:22:33:44:55", {}, 40001, "Phone"};
    const auto bytes = encodeDatagram(announce);
    const auto back = parseDatagram(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serverPort, 40001);
    EXPECT_EQ(back->name, "Phone");

    auto badAddress = bytes;
    badAddress[7] = 'x';
    auto badLength = bytes;
    badLength.back() = 'Z';
    badLength.push_back('!');
    // Cut off after ten bytes. The parser must notice the end instead of reading beyond it.
    const Bytes tooShort(bytes.begin(), bytes.begin() + 10);
    for (const auto& bad : {badAddress, badLength, tooShort, Bytes(200, 'T')}) EXPECT_FALSE(parseDatagram(bad));
}

TEST(PeerHandshake, AHelloMustBeOfThisGameAndWellFormed) {
    Bytes frame;
    appendHello(frame, PeerFrame::Hello, {"02:AA:BB:CC:DD:EE", "Tab\tlet"});
    // parseHello takes the body without the 5 bytes in front of it. The span points into frame, so
    // frame must not grow while body is in use.
    const std::span<const std::uint8_t> body(frame.data() + 5, frame.size() - 5);
    std::string error;
    const auto hello = parseHello(body, error);
    ASSERT_TRUE(hello) << error;
    // The tab is dropped from the name, while the hello itself is still accepted.
    EXPECT_EQ(hello->name, "Tablet");

    // The damaged copies differ from the valid body in a single byte, so a refusal can be traced
    // to that byte. The last case in the loop is one byte short instead.
    auto wrongMagic = Bytes(body.begin(), body.end());
    wrongMagic[0] = 'X';
    auto wrongVersion = Bytes(body.begin(), body.end());
    wrongVersion[4] = 9;
    auto lowerCase = Bytes(body.begin(), body.end());
    lowerCase[6] = 'a';
    for (const auto& bad : {wrongMagic, wrongVersion, lowerCase, Bytes(body.begin(), body.end() - 1)})
        EXPECT_FALSE(parseHello(bad, error));
}

class LinkFolder : public ::testing::Test {
protected:
    LinkFolder() {
        folder = std::filesystem::temp_directory_path() / ("tiltrally-link-" + std::to_string(::getpid()));
        // Removes what an earlier run with the same process id may have left. The folder is not
        // created again, so the first test also covers starting without one.
        std::filesystem::remove_all(folder);
    }
    ~LinkFolder() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(LinkFolder, TheDeviceAddressIsMadeOnceAndKept) {
    const auto first = DeviceIdentity::loadOrCreate(folder, "");
    EXPECT_TRUE(isValidDeviceAddress(first.address));
    EXPECT_EQ(std::stoi(first.address.substr(0, 2), nullptr, 16) & 0x03, 0x02);  // locally administered
    // The second call has to find the stored address; a newly made one would look like a different
    // device to its peers.
    EXPECT_EQ(DeviceIdentity::loadOrCreate(folder, "").address, first.address);
    // A name passed in takes precedence over the stored one.
    EXPECT_EQ(DeviceIdentity::loadOrCreate(folder, "Other").name, "Other");

    // Overwrites the stored identity with an address that is not valid. Loading has to replace it
    // instead of passing it on.
    std::ofstream(folder / "device.json") << R"({"address": "../../etc", "name": ""})";
    const auto repaired = DeviceIdentity::loadOrCreate(folder, "");
    EXPECT_TRUE(isValidDeviceAddress(repaired.address));
    EXPECT_FALSE(repaired.name.empty());
}

TEST_F(LinkFolder, ThePairingListKeepsOnlyValidDevicesMostRecentFirst) {
    // Needed here because the test writes the file itself, and an ofstream does not create missing
    // folders.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "paired_devices.json")
        << R"({"devices": [{"address": "02:00:00:00:00:01", "name": "A\u0007"}, {"address": "not an address", "name": "B"},
                          {"address": "02:00:00:00:00:01", "name": "again"}]})";
    PairingList list(folder / "paired_devices.json");
    list.load();
    // Of three entries one remains: the second has no valid address, and the third repeats the
    // first address, where the earlier entry wins.
    ASSERT_EQ(list.devices().size(), 1u);
    EXPECT_EQ(list.devices()[0].name, "A");
    list.remember("02:00:00:00:00:02", "B");
    // An invalid address is ignored, so it never reaches the file.
    list.remember("bad", "C");
    // A second list on the same file shows that remember() has already written it; the test makes
    // no separate save call.
    PairingList reread(folder / "paired_devices.json");
    reread.load();
    ASSERT_EQ(reread.devices().size(), 2u);
    // The device remembered last comes first, ahead of the one loaded from the file.
    EXPECT_EQ(reread.devices()[0].address, "02:00:00:00:00:02");
    EXPECT_TRUE(reread.contains("02:00:00:00:00:01"));
}

}  // namespace
