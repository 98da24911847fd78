// One paired or discovered device as the menu lists it.
#pragma once

#include <string>

namespace ObjectModel {

struct BluetoothDevice {
    std::string name;
    std::string mac;
    std::string status_button_start = "Start";  // the label of its list button

    BluetoothDevice() = default;
    BluetoothDevice(std::string name, std::string mac) : name(std::move(name)), mac(std::move(mac)) {}
    const std::string& Identifier() const { return mac; }
    friend bool operator==(const BluetoothDevice&, const BluetoothDevice&) = default;
};

}  // namespace ObjectModel
