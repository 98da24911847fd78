// A car paint: the material resource of a model folder's paint ("Vehicles/Models/<car>/Materials/<paint>").
#pragma once

#include <memory>
#include <string_view>

namespace engine {
struct Material;
}

class VehiclePaint {
public:
    // The material, or null when there is no material resource under the path.
    static std::shared_ptr<engine::Material> Load(std::string_view path);
};
