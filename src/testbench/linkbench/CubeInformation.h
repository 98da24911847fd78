// The cube benches' record: a cube's pose and the sender's frame count (32 bytes).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

// Carries a cube's pose and frame number between the benches; the fields template names the
// members once, and its Self parameter lets const and mutable records share that list.
struct CubeInformation : BluetoothMessage {
    // Three floats, four floats and one int32: 12 + 16 + 4 = 32. A change to the fields must
    // change this too.
    static constexpr std::size_t Size = 32;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t frame = 0;
    CubeInformation() = default;
    CubeInformation(glm::vec3 position, glm::quat rotation, std::int32_t frameCount)
        : Position(position), Rotation(rotation), frame(frameCount) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.vector3(m.Position, "Position");
        f.rotation(m.Rotation, "Rotation");
        f.int32(m.frame);
    }
};

}  // namespace MessageStructs
