// Wire encode and decode: a car-state record to a keyed message and back, a menu-settings record
// with its texts, and splitting one frame's worth of received records.
#include <benchmark/benchmark.h>

#include "engine/link/RecordStream.h"
#include "multiplayer/MessageProcessingUtils.h"
#include "multiplayer/MessageRecords.h"

namespace {

using Utils = MessageProcessingUtils;

// Fixed values, so the encode, decode and split timings all work on the same record.
MessageStructs::DrivingInfo02 sampleDriving() {
    return MessageStructs::DrivingInfo02(1700000000000, 42, 7, 1, {10, 1, -5}, glm::quat(0.9f, 0, 0.43f, 0), {20, 0, 3},
                                         {0, 0.5f, 0}, 0.8f, -0.2f, true, false);
}

void BM_EncodeDrivingInfo02(benchmark::State& state) {
    const auto info = sampleDriving();
    for (auto _ : state) {
        // Conversion and keying both sit inside the timed loop. DoNotOptimize keeps the compiler
        // from dropping a message that nothing reads.
        auto message = Utils::AppendKey(21, Utils::ConvertStructToByteArray(info));
        benchmark::DoNotOptimize(message.data());
    }
}
BENCHMARK(BM_EncodeDrivingInfo02);

void BM_DecodeDrivingInfo02(benchmark::State& state) {
    // Encoded once, ahead of the timing, and left without a key, since the conversion back takes
    // the bare record image.
    const auto image = Utils::ConvertStructToByteArray(sampleDriving());
    for (auto _ : state) {
        auto info = Utils::ConvertByteArrayToStruct<MessageStructs::DrivingInfo02>(image);
        benchmark::DoNotOptimize(info.msgNr);
    }
}
BENCHMARK(BM_DecodeDrivingInfo02);

// Both directions run in each iteration, so the figure is the sum of one encode and one decode.
void BM_RoundTripMenuSettings(benchmark::State& state) {
    MessageStructs::MenuSettingsTransfer settings;
    // The escapes at the end put bytes outside ASCII into the text.
    settings.nameOfMainPlayer = "Player with a fairly long name \xC3\xA9\xC3\xA9";
    settings.nameOfMultiplayerEnemy = "Other";
    for (auto _ : state) {
        const auto image = Utils::ConvertStructToByteArray(settings);
        auto back = Utils::ConvertByteArrayToStruct<MessageStructs::MenuSettingsTransfer>(image);
        benchmark::DoNotOptimize(back.nameOfMainPlayer.data());
    }
}
BENCHMARK(BM_RoundTripMenuSettings);

// A frame's read: N car states back to back, as the plug-in hands them over.
void BM_SplitReceivedStream(benchmark::State& state) {
    engine::link::Bytes stream;
    const auto message = Utils::AppendKey(21, Utils::ConvertStructToByteArray(sampleDriving()));
    // With an argument of 16 the stream is 16 identical messages, each behind its own length
    // prefix.
    for (int i = 0; i < state.range(0); ++i) engine::link::appendLengthPrefixed(stream, message);
    for (auto _ : state) {
        auto records = Utils::SplitByteArrayUsingLengthHeader(stream);
        benchmark::DoNotOptimize(records.data());
    }
    // The stream size includes the length prefixes, so the rate is for the whole stream, not the
    // payload alone.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_SplitReceivedStream)->Arg(1)->Arg(16)->Arg(128);

}  // namespace
