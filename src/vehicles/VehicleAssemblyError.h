// The failure of assembling a car: a missing model part, or a purpose whose control class this
// build does not have. The half-built car is gone by the time it is thrown.
#pragma once

#include <stdexcept>

class VehicleAssemblyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
