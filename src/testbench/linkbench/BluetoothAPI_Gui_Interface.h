// A button panel over every call of the live plug-in wrapper, logging what each answers. The
// device address of connectToNexus7 is a setting (`nexus7Address`).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

class BluetoothAPI;

class BluetoothAPI_Gui_Interface : public engine::Component {
public:
    std::string nexus7Address = "00:00:00:00:00:07";

    void bt_supportsBluetooth();
    void bt_isDiscovering();
    void bt_isConnected();
    void bt_initBluetoothAdapter();
    void bt_makeDeviceVisible();
    void bt_discoverNewDevices();
    void bt_stopDiscovery();
    void bt_buildServer();
    void bt_resetConnection();
    void bt_syncTime();
    void bt_getPairedDevices();
    void bt_getNewDiscoveredDevices();
    void bt_syncTimeIsFinished();
    void bt_gettimesyncResult();
    void connectToNexus7();
    void bt_sendMessage();
    void bt_fetchMessages();

    void onStart() override;

private:
    std::shared_ptr<BluetoothAPI> api_;
};

namespace engine {
class Scene;
}
namespace testbench {
// The panel: one button per method, named after it.
void buildBluetoothApiPanel(engine::Scene& scene);
}  // namespace testbench
