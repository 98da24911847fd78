// A vector as route files store it: an object with members "X", "Y" and "Z".
#pragma once

#include <glm/vec3.hpp>

class SerializableVector3 {
public:
    SerializableVector3() = default;
    explicit SerializableVector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}

    float X() const { return x; }
    float Y() const { return y; }
    float Z() const { return z; }
    glm::vec3 ToVector() const { return {x, y, z}; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
