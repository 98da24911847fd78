// The earlier two-phone link's connector, reached by no code of the game: it drives the legacy
// plug-in (engine::link::LegacyLinkPlugin), which calls it back by name with one text each:
// bluetoothEnabled, connectionMade and setClockDifference. Frames go out as [type][send time,
// big-endian int64 ms][record]; fetched data comes as length-prefixed frames, newest first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MessageReceiver.h"
#include "engine/link/LegacyLinkPlugin.h"

namespace Assets::Scripts::Connectivity {

class BluetoothConnector : public engine::Component, public engine::MessageReceiver {
public:
    struct Device {
        std::string name;
        std::string mac;
    };

    // The plug-in object, made when the first connector starts (over the live link's transport).
    static inline std::shared_ptr<engine::link::LegacyLinkPlugin> PluginInstance;

    std::vector<Device> pairedDevices;
    bool Server = false;
    std::int32_t clockDifference = 0;  // ms
    bool clockDifferenceSet = false;
    bool pingTimeSet = false;

    BluetoothConnector();

    std::vector<Device> getPairedDevices(bool& anyChanges);
    // "<mac>|<name>": split at the first '|' only (a name may hold one); none without a '|'.
    static std::optional<Device> ParseDeviceEntry(const std::string& entry);
    void synchronizeTime();
    bool isNewAvailableDevices();
    void buildServer();
    void connect(const std::string& mac);
    bool IsServer() const { return Server; }
    void sendMessage(int type, const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> ConcatTypeTimeAndData(int type, const std::vector<std::uint8_t>& bytes,
                                                           std::int64_t nowMs);
    virtual std::vector<std::vector<std::uint8_t>> fetchMessages(bool& success);
    static std::vector<std::uint8_t> ConvertFloatArrayToByteArray(const std::vector<float>& values);
    static std::vector<float> ConverByteArrayToFloatArray(const std::vector<std::uint8_t>& bytes);

    // The callbacks (also reachable by name). Bad text is refused and logged.
    void bluetoothEnabled(const std::string& text);
    void connectionMade(const std::string& text);
    void setClockDifference(const std::string& text);

    void onStart() override;
    void onFrame() override;
};

}  // namespace Assets::Scripts::Connectivity

namespace Assets::Scripts::Archive {
// The archive's listener: it does nothing.
class BluetoothListener : public engine::Component {};
}  // namespace Assets::Scripts::Archive
