// The link's exception types.
#pragma once

#include <stdexcept>
#include <string>

namespace ConnectivityExceptions {

// Kept for the link's test benches, which catch it; the link itself never throws it.
class BluetoothNotSupportedException : public std::exception {};

// A record image that cannot be read: too short, or holding a value no sender writes.
class MessageFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ConnectivityExceptions
