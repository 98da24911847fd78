// The reduced assembly of the menu's showroom car.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "vehicles/VehicleAssemblyError.h"
#include "vehicles/VehicleBaseControl_ShowRoomVersion.h"
#include "vehicles/VehicleCage.h"
#include "vehicles/VehiclePaint.h"
#include "vehicles/VehicleSpawner.h"

namespace {

// Places the part at the parent's current world pose and attaches it there, so a part coincides
// with its parent at first and moves with it afterwards. The scene owns the returned object.
engine::SceneObject& partUnder(const std::string& internalName, const std::string& part, engine::SceneObject& parent,
                               const std::string& newName) {
    engine::SceneObject& made = engine::Resources::instantiate(VehicleSpawner::ModelPath(internalName, part),
                                                               parent.transform().position(),
                                                               parent.transform().rotation(), &parent);
    made.setName(newName);
    return made;
}

}  // namespace

VehicleBaseControl_ShowRoomVersion* VehicleSpawner::SpawnVehicle_ShowRoomVersion(
    VehicleDatabase::AvailableVehicles vehicleSelection, const glm::vec3& position, const glm::quat& rotation,
    VehicleMaterialDatabase::AvailabeMaterials materialSelection, bool /*addSound*/) {
    const std::string& n = VehicleDatabase::GetInternalModelName(vehicleSelection);
    // An empty name ends the call with null before the container exists, so there is nothing to
    // remove; callers must test the result.
    if (n.empty()) {
        engine::Log::error("Vehicle {} has no model name", enumName(vehicleSelection));
        return nullptr;
    }
    // Looked up before the container is created, so an exception for a paint without a row needs
    // no clean-up.
    const std::string& paintName = VehicleMaterialDatabase::GetMaterialName(materialSelection);
    engine::SceneObject& container = engine::Engine::current().createObject("VehicleContainer: " + n);
    // From here on, each new object hangs below the container, which is why one destroy in the
    // handler removes a half-built car.
    try {
        engine::SceneObject& cage = engine::Resources::instantiate(VehicleCage::kTemplatePath, position, rotation, &container);
        engine::SceneObject* visible = cage.findChild("VisibleVehicle");
        if (!visible) throw VehicleAssemblyError("the car cage has no \"VisibleVehicle\"");
        engine::SceneObject& chassis = partUnder(n, "Chassis", *visible, "Chassis");
        engine::SceneObject& total = partUnder(n, "TotalP", *visible, "Total");
        // The lights hang under the chassis, while the chassis and the combined body are siblings
        // under the visible vehicle.
        engine::SceneObject& lights = partUnder(n, "Lights_R", chassis, "LightsR");
        // The showroom shows the full-detail chassis only.
        total.setActive(false);
        lights.setActive(false);

        const std::shared_ptr<engine::Material> paint = VehiclePaint::Load(ModelPath(n, "Materials/" + paintName));
        // A missing paint is tolerated: the chassis keeps its material, and the same null is
        // passed on to PrepareWheels.
        if (!paint) engine::Log::warning("Vehicle {} has no paint {}; it keeps the model's colours", n, paintName);
        if (paint)
            if (auto* renderer = chassis.getComponentInChildren<engine::MeshRenderer>(true)) renderer->setSharedMaterial(paint);

        AssignLayers(cage, &chassis, &total, true);
        // The control is added and its references are filled before the wheel and particle helpers
        // run, because both receive it as their target.
        auto& control = cage.addComponent<VehicleBaseControl_ShowRoomVersion>();
        control.container = &container;
        control.visibleVehicle = visible;
        control.chassisGO = &chassis;
        control.internalName = n;
        control.vehicleModel = vehicleSelection;
        PrepareWheels(*visible, control, n, paint);
        Prepare_ParticleEffects(*visible, control);
        return &control;
    } catch (...) {
        // Destroys the whole tree, then rethrows the original exception with its type intact.
        container.destroy();
        throw;
    }
}
