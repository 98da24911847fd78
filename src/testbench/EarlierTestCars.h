// The box cars of the earlier controllers' test scenes, made as templates: a 1500 kg body with
// wheel colliders under "WheelColliders" and wheel models under "WheelMeshes" (or, for
// CarController1, "WheelModels" with "wheel_*" and "wc_*" names), and a body without physics for
// the character-controller cars. Hand-set stand-ins for the test benches, not a game car.
#pragma once

namespace testbench {

inline constexpr const char* kEarlierWheelCar = "Prototypes/EarlierWheelCar";
inline constexpr const char* kEarlierWheelCar1 = "Prototypes/EarlierWheelCar1";
inline constexpr const char* kEarlierCharacterCar = "Prototypes/EarlierCharacterCar";

void registerEarlierTestCars();

}  // namespace testbench
