/*
 * Drives one plug-in object shared by all connectors and takes its answers as named text messages,
 * which the constructor binds to the callbacks. Until onStart has made that object, requests do
 * nothing and fetches report failure. Each frame runs the plug-in's update. A connection reported
 * as the server's starts clock synchronisation, and setClockDifference stores a reported
 * difference. Outgoing records get a type and time header, while fetched data is split into frames
 * and reversed.
 */
#include "multiplayer/legacy/LegacyBluetoothConnector.h"

#include <charconv>
#include <chrono>
#include <cstring>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/MessageProcessingUtils.h"

namespace Assets::Scripts::Connectivity {

namespace {
double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

BluetoothConnector::BluetoothConnector() {
    // The names are the plug-in's calling interface, so renaming a callback must leave its string
    // unchanged.
    declareMessage("bluetoothEnabled", [this](const std::string& t) { bluetoothEnabled(t); });
    declareMessage("connectionMade", [this](const std::string& t) { connectionMade(t); });
    declareMessage("setClockDifference", [this](const std::string& t) { setClockDifference(t); });
}

void BluetoothConnector::onStart() {
    // Only the first connector to start creates the plug-in, so that connector's object name is
    // the one handed over; later ones reuse it.
    if (!PluginInstance) PluginInstance = std::make_shared<engine::link::LegacyLinkPlugin>(BluetoothAPI::PluginInstance(), object().name());
}

void BluetoothConnector::onFrame() {
    if (PluginInstance) PluginInstance->update(engine());
    engine::Log::info("3111 Plugin Instance: {} Device Count: {}", PluginInstance ? "legacy link" : "none",
                      pairedDevices.size());
    for (const Device& d : pairedDevices) engine::Log::info("name: {}", d.name);
}

std::vector<BluetoothConnector::Device> BluetoothConnector::getPairedDevices(bool& anyChanges) {
    // Ends up true whenever a plug-in exists: it tells that the list was rebuilt, not that it
    // differs from the last one.
    anyChanges = false;
    if (!PluginInstance) return pairedDevices;
    PluginInstance->isNewAvailableDevices();
    pairedDevices.clear();
    for (const std::string& entry : PluginInstance->getAvailableDevices())
        if (auto device = ParseDeviceEntry(entry)) pairedDevices.push_back(*device);
    anyChanges = true;
    return pairedDevices;
}

std::optional<BluetoothConnector::Device> BluetoothConnector::ParseDeviceEntry(const std::string& entry) {
    const auto bar = entry.find('|');
    if (bar == std::string::npos) return std::nullopt;
    // The mac comes first in the entry but second in Device. "AA|Bob|2" gives the name "Bob|2" and
    // the mac "AA"; an entry ending in its only '|' gives an empty name.
    return Device{entry.substr(bar + 1), entry.substr(0, bar)};
}

void BluetoothConnector::synchronizeTime() {
    if (PluginInstance) PluginInstance->synchronizeClocks(0);
}

bool BluetoothConnector::isNewAvailableDevices() { return PluginInstance && PluginInstance->isNewAvailableDevices(); }

void BluetoothConnector::buildServer() {
    if (PluginInstance) PluginInstance->buildServer();
}

void BluetoothConnector::connect(const std::string& mac) {
    if (PluginInstance) PluginInstance->connectToServer(mac);
}

std::vector<std::uint8_t> BluetoothConnector::ConcatTypeTimeAndData(int type, const std::vector<std::uint8_t>& bytes,
                                                                    std::int64_t nowMs) {
    // Nine header bytes: one for the type, eight for the time.
    std::vector<std::uint8_t> out(bytes.size() + 9);
    // Only the low eight bits travel, so type 300 would go out as 44.
    out[0] = static_cast<std::uint8_t>(type);
    // Highest byte first, unlike the little-endian record images: a time of 1000 ends in 03 E8.
    for (int i = 0; i < 8; ++i) out[static_cast<size_t>(1 + i)] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(nowMs) >> (56 - 8 * i));
    std::copy(bytes.begin(), bytes.end(), out.begin() + 9);
    return out;
}

void BluetoothConnector::sendMessage(int type, const std::vector<std::uint8_t>& bytes) {
    if (PluginInstance) PluginInstance->sendMessage(ConcatTypeTimeAndData(type, bytes, engine::Clock::Now()));
}

std::vector<std::vector<std::uint8_t>> BluetoothConnector::fetchMessages(bool& success) {
    success = false;
    if (!PluginInstance) return {};
    const auto start = std::chrono::steady_clock::now();
    const engine::link::Bytes data = PluginInstance->fetchData();
    engine::Log::info("BC FetchMessages from BT direkt took{}", msSince(start));
    // Too little data leaves `success` false, just as a missing plug-in does, so callers cannot
    // tell the two apart.
    if (data.size() < 5) return {};
    // The split reads nothing past the data: lengths that run past its end end the split.
    std::vector<std::vector<std::uint8_t>> frames = MessageProcessingUtils::SplitByteArrayUsingLengthHeader(data);
    // Puts the last frame of the data at index 0, so callers reading from the front meet the
    // newest first.
    std::reverse(frames.begin(), frames.end());
    engine::Log::info("BC FetchMessages from BT after all took{}", msSince(start));
    success = true;
    return frames;
}

std::vector<std::uint8_t> BluetoothConnector::ConvertFloatArrayToByteArray(const std::vector<float>& values) {
    // Copies the floats in the machine's own byte order, without a count or header.
    std::vector<std::uint8_t> out(values.size() * 4);
    if (!values.empty()) std::memcpy(out.data(), values.data(), out.size());
    return out;
}

std::vector<float> BluetoothConnector::ConverByteArrayToFloatArray(const std::vector<std::uint8_t>& bytes) {
    // Bytes beyond the last full float are dropped: 10 bytes give two floats.
    std::vector<float> out(bytes.size() / 4);
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

void BluetoothConnector::bluetoothEnabled(const std::string& text) {
    // The match is exact; any other text, "True" included, is ignored without a log entry.
    if (text == "true") buildServer();
}

void BluetoothConnector::connectionMade(const std::string& text) {
    if (text.empty()) {
        engine::Log::error("legacy link: connectionMade without text refused");
        return;
    }
    // Only the first character counts: '1' means server, anything else client. Just the server
    // asks for synchronisation, so one side starts it.
    Server = text[0] == '1';
    if (Server) synchronizeTime();
}

void BluetoothConnector::setClockDifference(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12ms" stops before the end, and 3000000000 is out of
    // range. A refusal leaves the earlier difference and both flags as they were.
    if (text.empty() || error != std::errc() || at != end) {
        engine::Log::error("legacy link: clock difference \"{}\" is not an int32 number; refused", text);
        return;
    }
    clockDifference = value;
    clockDifferenceSet = true;
    pingTimeSet = true;
}

}  // namespace Assets::Scripts::Connectivity
