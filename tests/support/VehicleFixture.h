// A physics world with the game's layers and the car cage registered, assets taken from a fixture
// folder, and a helper that assembles a bare racing car the way the vehicle assembly does.
#pragma once

#include <filesystem>
#include <string>

#include "core/GameLayers.h"
#include "engine/core/Resources.h"
#include "support/PhysicsFixture.h"
#include "vehicles/VehicleCage.h"

namespace testsupport {

class VehicleFixture : public PhysicsFixture {
protected:
    explicit VehicleFixture(std::filesystem::path assets = std::filesystem::path(TILTRALLY_TEST_FIXTURES) / "vehicles") {
        previousRoot_ = engine::Resources::root();
        engine::Resources::setRoot(std::move(assets));
        engine::Resources::clearCache();
        registerGameLayers();
        VehicleCage::registerVehicleCage();
    }
    ~VehicleFixture() override {
        engine::Resources::setRoot(previousRoot_);
        engine::Resources::clearCache();
    }

    // A cage under a container with a control of type Control for the model folder, at a pose.
    template <typename Control>
    Control& car(const std::string& internalName, const glm::vec3& position = glm::vec3(0.0f),
                 const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        auto& container = engine().createObject("VehicleContainer: " + internalName);
        auto& cage = engine::Resources::instantiate(VehicleCage::kTemplatePath, position, rotation, &container);
        auto& control = cage.addComponent<Control>();
        control.container = &container;
        control.visibleVehicle = cage.findChild("VisibleVehicle");
        control.internalName = internalName;
        return control;
    }

private:
    std::filesystem::path previousRoot_;
};

}  // namespace testsupport
