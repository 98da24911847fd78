// The connector's receiving half over the in-memory pair: the once-per-frame read, per-key
// storage, listeners, buffers, the receive pump, and what happens to malformed input.
#include <gtest/gtest.h>

#include "multiplayer/MessageRecords.h"
#include "unit/multiplayer/LinkTestSupport.h"

using namespace MessageStructs;
using multiplayer_test::ConnectorFixture;
using engine::LogLevel;

namespace {

// Sends records from the peer's end of an in-memory pair and checks what the connector makes of
// them. A read takes the waiting bytes from the link at most once per frame, splits them into
// records and stores these by key; it also tells the listeners of the keys that arrived. Typed
// reads then take the stored records out, so a second one gives only newer messages. Tests that
// need another read therefore run a frame first.
constexpr std::uint8_t kDriving = keyByte(Keys::DRIVING_INFO_2);

// The number is the only field set, so the tests can tell which record came out.
DrivingInfo02 driving(int msgNr) {
    DrivingInfo02 info;
    info.msgNr = msgNr;
    return info;
}

class ConnectorReceiving : public ConnectorFixture {
protected:
    // Each test starts with the pair already linked.
    void SetUp() override { link(); }
};

TEST_F(ConnectorReceiving, OneReadPerFrameReturnsEveryMessageOldestFirst) {
    peerSends(Keys::DRIVING_INFO_2, driving(1));
    peerSends(Keys::DRIVING_INFO_2, driving(2));
    const auto first = connector().getMessagesOfType<DrivingInfo02>(kDriving);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].msgNr, 1);
    EXPECT_EQ(first[1].msgNr, 2);

    peerSends(Keys::DRIVING_INFO_2, driving(3));
    // Adds up the fetches of both ends, so the comparison below catches a read of the link
    // whichever end makes it.
    const int reads = peer().fetchCount() + pair.first()->fetchCount();
    EXPECT_TRUE(connector().getMessagesOfType<DrivingInfo02>(kDriving).empty());  // same frame: no read
    EXPECT_EQ(peer().fetchCount() + pair.first()->fetchCount(), reads);

    // The new frame allows the next read, and message 3, which had waited in the link, comes out
    // alone because 1 and 2 were already taken.
    engine().runFrame();
    const auto next = connector().getMessagesOfType<DrivingInfo02>(kDriving);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].msgNr, 3);
}

TEST_F(ConnectorReceiving, ListenersAreAnnouncedOnlyForWhatArrivesAfterThem) {
    peerSends(Keys::PAUSE_GAME, Basic(0));
    connector().fetchAndStoreMessages();  // arrived before anyone listened
    int first = 0, second = 0;
    connector().registerMessageListenerForKey(keyByte(Keys::PAUSE_GAME), [&] { ++first; });
    // A second read in a later frame must not announce the stored message belatedly.
    engine().runFrame();
    connector().fetchAndStoreMessages();
    EXPECT_EQ(first, 0);
    // Counts in the storage directly, since a typed read would take the message out.
    EXPECT_EQ(connector().messageStorage().countOfKey(keyByte(Keys::PAUSE_GAME)), 1u);  // still stored

    connector().registerMessageListenerForKey(keyByte(Keys::PAUSE_GAME), [&] { ++second; });  // replaces the first
    peerSends(Keys::PAUSE_GAME, Basic(0));
    peerSends(Keys::PAUSE_GAME, Basic(0));
    engine().runFrame();
    connector().fetchAndStoreMessages();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);  // once per read, however many messages of the key came
}

TEST_F(ConnectorReceiving, AListenerThatReadsNestsAFreshRead) {
    std::vector<int> seen;
    // The listener reads while the surrounding fetchAndStoreMessages is still running. Both
    // messages have to come out in order and just once.
    connector().registerMessageListenerForKey(keyByte(Keys::SUBMIT_PARTICIPANT_ID), [&] {
        for (const auto& m : connector().getMessagesOfType<Int>(keyByte(Keys::SUBMIT_PARTICIPANT_ID))) seen.push_back(m.number);
    });
    peerSends(Keys::SUBMIT_PARTICIPANT_ID, Int(4));
    peerSends(Keys::SUBMIT_PARTICIPANT_ID, Int(5));
    engine().runFrame();
    connector().fetchAndStoreMessages();
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
}

TEST_F(ConnectorReceiving, AKeyKeepsAtMostOneHundredMessages) {
    // Numbers 0 to 99 fill the key's storage. Message 100 finds it full, the stored hundred are
    // thrown away, and it remains as the only one, so a reader gets the newest state instead of a
    // long backlog.
    for (int i = 0; i < 101; ++i) peerSends(Keys::DRIVING_INFO_2, driving(i));
    connector().fetchAndStoreMessages();
    EXPECT_EQ(count(LogLevel::Warning, "Message Storage of key 21 was full (maximum of 100 items)"), 1);
    const auto kept = connector().getMessagesOfType<DrivingInfo02>(kDriving);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].msgNr, 100);
}

TEST_F(ConnectorReceiving, ASceneChangeDropsListenersAndMessages) {
    int heard = 0;
    connector().registerMessageListenerForKey(keyByte(Keys::PAUSE_GAME), [&] { ++heard; });
    peerSends(Keys::DRIVING_INFO_2, driving(1));
    connector().fetchAndStoreMessages();
    // Clears both halves: the driving record already stored and the listener for the pause key.
    // The number in the log is the count of listeners removed.
    connector().unregisterAllMessageListenerAndEmptyMessageStorage();
    EXPECT_EQ(count(LogLevel::Info, "unregistered all message Listeners (1)"), 1);
    peerSends(Keys::PAUSE_GAME, Basic(0));
    engine().runFrame();
    EXPECT_TRUE(connector().getMessagesOfType<DrivingInfo02>(kDriving).empty());
    EXPECT_EQ(heard, 0);
    // The key was already removed with all the others, so this logs an error but does not throw.
    connector().unregisterMessageListenerForKey(keyByte(Keys::PAUSE_GAME));
    EXPECT_EQ(count(LogLevel::Error, "The Key 15is not registered and cannot be removed"), 1);
}

TEST_F(ConnectorReceiving, AFiveSlotBufferHoldsBackUntilFullThenGivesTheOldest) {
    const std::uint8_t key = keyByte(Keys::DRIVING_INFO);
    connector().registerBufferForMessagesOfKey(key, 5);
    // A key can have one buffer only. A second registration throws instead of replacing the first
    // and losing its content.
    EXPECT_THROW(connector().registerBufferForMessagesOfKey(key, 5), std::logic_error);
    for (int i = 1; i <= 4; ++i) peerSends(Keys::DRIVING_INFO, TestMessage(i));
    // Four of five slots are filled, so nothing is given out yet.
    EXPECT_TRUE(connector().getBufferedMessageOfType<TestMessage>(key).empty());
    engine().runFrame();
    peerSends(Keys::DRIVING_INFO, TestMessage(5));
    peerSends(Keys::DRIVING_INFO, TestMessage(6));  // overwrites 1
    const auto got = connector().getBufferedMessageOfType<TestMessage>(key);
    // Six messages went through five slots, leaving 2 to 6, and the oldest of them comes first.
    // The next call gives 3 although only four are left: the holding back ends once the buffer has
    // been full.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].i, 2);
    EXPECT_EQ(connector().getBufferedMessageOfType<TestMessage>(key).at(0).i, 3);
    connector().unregisterBufferForMessagesOfKey(key);
    // Asking for a buffer that is not registered is an error of the caller and throws, whereas an
    // unfilled buffer gives an empty list.
    EXPECT_THROW(connector().getBufferedMessageOfType<TestMessage>(key), std::logic_error);
}

TEST_F(ConnectorReceiving, OnlyOneReceivePumpRunsEvenWhenRestartedBeforeTheOldOneWoke) {
    host().startTask(connector().listenForMessages(0.1f));
    // The second pump finds the first one running, logs the error and does not start.
    host().startTask(connector().listenForMessages(0.1f));
    EXPECT_EQ(count(LogLevel::Error, "already listening for messages"), 1);

    // The first pump is still asleep when its successor starts. On waking it has to see that it
    // was replaced, or two pumps would read side by side.
    connector().stopListeningForMessages();
    host().startTask(connector().listenForMessages(0.1f));  // before the first pump wakes
    engine().runFrames(50);                                  // 1 s: ten wake-ups
    const int readsWithOnePump = pair.first()->fetchCount();
    connector().stopListeningForMessages();
    // 0.4 s covers several wake-up times, so a stopped pump has ended before the count is taken.
    engine().runFrames(20);
    const int readsAfterStop = pair.first()->fetchCount();
    engine().runFrames(50);
    EXPECT_EQ(pair.first()->fetchCount(), readsAfterStop);  // nothing left pumping
    EXPECT_FALSE(connector().isListening());
    // Deliberately loose: about ten reads are expected, and this only shows that the restarted
    // pump was working.
    EXPECT_GT(readsWithOnePump, 5);
}

TEST_F(ConnectorReceiving, APumpStoppedWithItsComponentFreesTheSlot) {
    auto& object = engine().createObject("pump owner");
    // The pump runs as a task of this component and ends with it. stopListeningForMessages is not
    // called, so the slot has to be freed by the end of the task itself, or no later pump could
    // start.
    object.addComponent<multiplayer_test::TaskHost>().startTask(connector().listenForMessages(0.1f));
    EXPECT_TRUE(connector().isListening());
    object.destroy();
    engine().runFrames(2);  // destroyed at the end of one frame, its tasks reaped in the next
    EXPECT_FALSE(connector().isListening());
}

// The malformed-stream table: what a broken sender or a corrupted stream can hand the reader.
struct MalformedCase {
    const char* what;
    engine::link::Bytes stream;
    // Part of the expected error text, not the whole line.
    const char* logged;
};

// Puts the length in front of the message, whose first byte is the key. With 21, 1, 2, 3 the
// length is 4, of which 3 bytes are the record.
engine::link::Bytes framed(std::initializer_list<std::uint8_t> message) {
    engine::link::Bytes out;
    engine::link::appendLengthPrefixed(out, engine::link::Bytes(message));
    return out;
}

// Writes only the four length bytes. The caller adds as much or as little body as the case needs,
// such as 10 bytes after a length of 500.
engine::link::Bytes lengthOnly(std::uint32_t length) {
    engine::link::Bytes out;
    engine::link::appendBigEndian32(out, length);
    return out;
}

TEST_F(ConnectorReceiving, MalformedInputIsDroppedWithAnErrorAndTheGoodRecordsBeforeItSurvive) {
    // The cases break the stream at different levels. 0xFFFFFFF0 is -16 as a signed number, and
    // two bytes are too few for a length. The 5000-byte record is complete but too large. The last
    // three are framed correctly and fail only on their key or on the size that key demands.
    const MalformedCase cases[] = {
        {"negative length", lengthOnly(0xFFFFFFF0), "is negative"},
        {"zero length", lengthOnly(0), "empty record"},
        {"length past the end", [] { auto b = lengthOnly(500); b.resize(b.size() + 10, 1); return b; }(), "runs past"},
        {"truncated length header", {0x00, 0x00}, "stray bytes"},
        {"oversized record", [] { auto b = lengthOnly(5000); b.resize(b.size() + 5000, 21); return b; }(), "larger than any message"},
        {"unknown key", framed({200, 1, 2, 3, 4}), "unknown key 200"},
        {"key without a record", framed({10, 0, 0, 0, 0}), "no record travels on key 10"},
        {"record shorter than its key's", framed({21, 1, 2, 3}), "has 3 bytes, needs 88"},
    };
    for (const auto& c : cases) {
        // The log is emptied so that the count of one below belongs to this case.
        logs.clear();
        // The good record and the malformed bytes arrive in one read.
        peerSends(Keys::SUBMIT_PARTICIPANT_ID, Int(7));
        pair.first()->injectRawStream(c.stream);
        const auto got = connector().getMessagesOfType<Int>(keyByte(Keys::SUBMIT_PARTICIPANT_ID));
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].number, 7) << c.what;
        EXPECT_EQ(count(LogLevel::Error, c.logged), 1) << c.what;
        EXPECT_TRUE(connector().getMessagesOfType<DrivingInfo02>(kDriving).empty()) << c.what;
        // Without a new frame the next case would get no read of the link.
        engine().runFrame();
    }
}

TEST_F(ConnectorReceiving, AStoredImageTooShortForTheReadersTypeIsDropped) {
    peerSends(Keys::READY_TO_LOAD_MAP_SERVER, Basic(5));  // the earlier lobby's record on key 7
    // The short record is accepted when it arrives and fails only here, where the reader's type
    // needs 168 bytes. It is dropped with an error, so no bytes past its end are read.
    const auto got = connector().getMessagesOfType<MenuSettingsTransfer>(keyByte(Keys::READY_TO_LOAD_MAP_SERVER));
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(count(LogLevel::Error, "needs 168"), 1);
}

TEST_F(ConnectorReceiving, RecordsSentAreDeliveredWithTheirKey) {
    connector().sendMessage(Keys::START_COUNTDOWN, Countdown(1, 2, 3));
    const auto data = peer().fetchMessages();
    // The split removes the length header, so what remains is one key byte and the record itself.
    const auto messages = MessageProcessingUtils::SplitByteArrayUsingLengthHeader(data);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].size(), 1 + Countdown::Size);
    EXPECT_EQ(MessageProcessingUtils::GetKeyFromMessage(messages[0]), 5);
    // Takes the key off and converts the rest back. The three arguments differ, so a raceID of 3
    // also shows that the fields kept their order.
    EXPECT_EQ(MessageProcessingUtils::ConvertByteArrayToStruct<Countdown>(MessageProcessingUtils::SplitKeyFromMessage(messages[0])).raceID, 3);
}

}  // namespace
