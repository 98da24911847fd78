/*
 * Assembles a car in one pass: container, cage and body come first, then the control component
 * receives its model data and references to the parts, then the wheels are hung in. The helpers
 * turn a missing child, body or wheel template into a VehicleAssemblyError, so the wiring works on
 * references that exist. The finished control is cached and handed out again on later calls.
 */
#include "prototypes/VehicleGeneratorKI.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "opponents/EnemyControlKi.h"
#include "prototypes/ManualInputKI.h"
#include "vehicles/VehicleAssemblyError.h"
#include "vehicles/VehicleCage.h"
#include "vehicles/VehicleDatabase.h"

namespace {

engine::SceneObject& requiredChild(engine::SceneObject& parent, const char* name) {
    engine::SceneObject* child = parent.findChild(name);
    if (!child) throw VehicleAssemblyError(std::string("VehicleGeneratorKI: the car cage has no \"") + name + "\"");
    return *child;
}

// Spawns the part at the parent's own position and rotation, so it needs no offset of its own. The
// template is checked first to report a missing one as an assembly error with its path.
engine::SceneObject& instantiateUnder(const char* path, engine::SceneObject& parent) {
    if (!engine::Resources::hasTemplate(path))
        throw VehicleAssemblyError(std::string("VehicleGeneratorKI: no template \"") + path + "\"");
    return engine::Resources::instantiate(path, parent.transform().position(), parent.transform().rotation(), &parent);
}

}  // namespace

EnemyControlKi* VehicleGeneratorKI::Generate() {
    // car_ is set as the last step, so a build that threw halfway is not taken for a finished car.
    if (car_) return car_;
    const glm::vec3 at = transform().position();
    // The body moves free under a container of its own while the cage follows it.
    engine::SceneObject& container = engine().createObject("VehicleContainer: model_001");
    engine::SceneObject& cage = engine::Resources::instantiate(VehicleCage::kTemplatePath, at, glm::quat(1, 0, 0, 0), &container);
    engine::SceneObject& body = instantiateUnder(kBodyTemplate, cage);
    body.setName("Body");
    const int enemy = engine::Layers::require("Enemy");
    requiredChild(cage, "PhysicsModel").setLayer(enemy);
    body.setLayer(enemy);

    auto& control = cage.addComponent<EnemyControlKi>();
    // The control stands while its parts are wired up; it is switched to RACING only after both
    // wheel setters have run.
    control.mode = VehicleMode::STANDING;
    control.kiType = AvailableKis::NOT_SELECTED;
    control.internalName =
        VehicleDatabase::GetInternalModelName(VehicleDatabase::AvailableVehicles::CompactRallyCar);
    control.vehicleModel = VehicleDatabase::AvailableVehicles::CompactRallyCar;
    control.container = &container;
    cage.addComponent<ManualInputKI>()._enemyControlKi = &control;

    engine::SceneObject& visible = requiredChild(cage, "VisibleVehicle");
    control.visibleVehicle = &visible;
    engine::SceneObject* containers[4];
    engine::SceneObject* wheels[4];
    // This order is also the argument order of the two setters below: index 0 is front left, 3 is
    // rear right. Containers and wheels share the index.
    const char* names[4] = {"WheelContainerFrontLeft", "WheelContainerFrontRight", "WheelContainerRearLeft",
                            "WheelContainerRearRight"};
    for (int i = 0; i < 4; ++i) {
        containers[i] = &requiredChild(visible, names[i]);
        wheels[i] = &instantiateUnder(kWheelTemplate, *containers[i]);
    }
    control.SetWheelContainer(containers[0], containers[1], containers[2], containers[3]);
    control.SetActualWheels(wheels[0], wheels[1], wheels[2], wheels[3]);
    control.SetMode(VehicleMode::RACING);
    car_ = &control;
    return car_;
}
