// The callback shapes of the link: listeners, time-outs and failures take nothing; the clock
// synchronisation hands over its offset (ms), a connection its device address, a discovery its
// devices.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "multiplayer/BluetoothDevice.h"

using CallbackFunction = std::function<void()>;
using OnTimeSyncSuccessCallback = std::function<void(std::int64_t offsetMs)>;
using CallbackFunction_WithString = std::function<void(const std::string& mac)>;
using DiscoveryCallBack = std::function<void(const std::vector<ObjectModel::BluetoothDevice>& devices)>;
