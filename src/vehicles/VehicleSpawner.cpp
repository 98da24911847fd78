/*
 * Builds a complete car from templates and returns its control. SpawnVehicle checks the model name
 * and purpose, makes a container object and lets Assemble put everything below it: cage, body
 * parts, paint, layers, control, agent objects, wheels and particle emitters; sounds come last if
 * asked for. Since all of it hangs under that one container, an exception at any stage is handled
 * by destroying the container. The order inside Assemble matters, because the wheel step reads
 * fields that are set on the control before it.
 */
#include "vehicles/VehicleSpawner.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KiController.h"
#include "opponents/KiItemController.h"
#include "opponents/MainKiInference.h"
#include "opponents/MainKiTraining.h"
#include "prototypes/LostKI.h"
#include "frontend/audio/BoostAudio.h"
#include "frontend/audio/DriftingAudioGenerator.h"
#include "frontend/audio/EngineAudio.h"
#include "vehicles/VehicleAssemblyError.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleCage.h"
#include "vehicles/VehiclePaint.h"
#include "vehicles/VehiclePurposes.h"

namespace {

// These paths also stand in the table of VehiclePurposes::For. The functions below use these
// constants and not the table's agentTemplate, so a changed path has to be changed in both places.
constexpr const char* kKiSystemTemplate = "ML-KI/ML-Wrapper/KISystem/KISystem";
constexpr const char* kTrainingWrapperTemplate = "ML-KI/ML-Wrapper/AgentV8/AV8_ML-Wrapper";
constexpr const char* kLostKiTemplate = "ML-KI/ML-Wrapper/LostKi/LostKi-Wrapper";

// A model part made at its parent's pose, so the part's own template pose is relative to the parent.
engine::SceneObject& instantiateUnder(const std::string& path, engine::SceneObject& parent) {
    return engine::Resources::instantiate(path, parent.transform().position(), parent.transform().rotation(), &parent);
}

// Makes a part the car cannot do without and renames it, so the object's name does not depend on
// the template's: "TotalP" becomes "Total".
engine::SceneObject& requiredPart(const std::string& internalName, const std::string& part, engine::SceneObject& parent,
                                  const std::string& newName) {
    const std::string path = VehicleSpawner::ModelPath(internalName, part);
    // Tested before instantiating so that the error names both the car and the part that its
    // folder lacks.
    if (!engine::Resources::hasTemplate(path))
        throw VehicleAssemblyError("Vehicle " + internalName + ": its resource folder holds no template named '" + part +
                                   "'");
    engine::SceneObject& made = instantiateUnder(path, parent);
    made.setName(newName);
    return made;
}

// Gives the first renderer of a part the material; a missing paint keeps the model's own colours.
void paint(engine::SceneObject* part, const std::shared_ptr<engine::Material>& material) {
    // A null part is accepted as well, which lets callers pass the result of findChild directly.
    if (!part || !material) return;
    if (auto* renderer = part->getComponentInChildren<engine::MeshRenderer>(true)) renderer->setSharedMaterial(material);
}

// For children that the cage or an agent template must contain. It throws instead of returning
// null, so callers can use the reference without a test.
engine::SceneObject& requiredChild(engine::SceneObject& parent, const char* name) {
    engine::SceneObject* child = parent.findChild(name);
    if (!child) throw VehicleAssemblyError(std::string("the car cage has no \"") + name + "\" under " + parent.name());
    return *child;
}

}  // namespace

// For example, part "Wheel_F" of a model named "X" gives "Vehicles/Models/X/Wheel_F". The part may
// itself contain a folder, as in "Materials/Red".
std::string VehicleSpawner::ModelPath(const std::string& internalName, const std::string& part) {
    return "Vehicles/Models/" + internalName + "/" + part;
}

// Failure takes two forms: an empty model name or an unknown purpose is logged and returns null,
// while a failure during building is thrown to the caller. Callers have to be ready for both.
VehicleBaseControl* VehicleSpawner::SpawnVehicle(VehicleDatabase::AvailableVehicles vehicleSelection,
                                                 const glm::vec3& position, const glm::quat& rotation,
                                                 RaceParticipant::Purpose purpose,
                                                 VehicleMaterialDatabase::AvailabeMaterials materialSelection,
                                                 bool addSound, KIDatabase::AvailableKis ki,
                                                 MapDatabase::AvailableMaps map) {
    const std::string& internalName = VehicleDatabase::GetInternalModelName(vehicleSelection);
    if (internalName.empty()) {
        engine::Log::error("Vehicle {} has no model name", enumName(vehicleSelection));
        return nullptr;
    }
    // Checked before anything is built, so an invalid purpose leaves no half-built car behind.
    if (!VehiclePurposes::For(purpose)) {
        engine::Log::error("You didn't provide a valid Vehicle Purpose");
        return nullptr;
    }
    // The container is the parent of the cage and of the agent objects, so destroying it takes
    // down the whole car.
    engine::SceneObject& container = engine::Engine::current().createObject("VehicleContainer: " + internalName);
    try {
        VehicleBaseControl* control = Assemble(container, vehicleSelection, internalName, position, rotation, purpose,
                                               materialSelection, ki, map);
        // Inside the try block on purpose: a failure while adding sounds also removes the finished
        // car.
        if (addSound) AddCarSounds(control->object(), *control, purpose);
        return control;
    } catch (...) {
        // Destroyed at once for every look-up, and the control never starts.
        container.destroy();
        // Rethrows the original exception, so its type and message reach the caller unchanged.
        throw;
    }
}

// Expects a purpose that has already been checked and a container that the caller cleans up, as
// nothing is undone here when a step throws.
VehicleBaseControl* VehicleSpawner::Assemble(engine::SceneObject& container,
                                             VehicleDatabase::AvailableVehicles vehicleSelection,
                                             const std::string& n, const glm::vec3& position, const glm::quat& rotation,
                                             RaceParticipant::Purpose purpose,
                                             VehicleMaterialDatabase::AvailabeMaterials materialSelection,
                                             KIDatabase::AvailableKis ki, MapDatabase::AvailableMaps map) {
    engine::SceneObject& cage = engine::Resources::instantiate(VehicleCage::kTemplatePath, position, rotation, &container);
    engine::SceneObject& visible = requiredChild(cage, "VisibleVehicle");

    engine::SceneObject& chassis = requiredPart(n, "Chassis", visible, "Chassis");
    engine::SceneObject& total = requiredPart(n, "TotalP", visible, "Total");
    // The rear lights hang under the chassis, not beside it, so they move along with the body.
    engine::SceneObject& lights = requiredPart(n, "Lights_R", chassis, "LightsR");

    // Throws CatalogueError for a paint without a row. A paint that has a row but no material in
    // this model's folder only causes the warning below.
    const std::string& paintName = VehicleMaterialDatabase::GetMaterialName(materialSelection);
    const std::shared_ptr<engine::Material> paintMaterial = VehiclePaint::Load(ModelPath(n, "Materials/" + paintName));
    if (!paintMaterial) engine::Log::warning("Vehicle {} has no paint {}; it keeps the model's colours", n, paintName);
    paint(&chassis, paintMaterial);
    // A model may lack some of these detail levels: findChild then gives null and paint skips it.
    for (const char* lod : {"Total_LOD0", "Total_LOD1", "Total_LOD2"}) paint(total.findChild(lod), paintMaterial);

    // The dereference relies on SpawnVehicle having turned away purposes without a row.
    const VehiclePurpose row = *VehiclePurposes::For(purpose);
    AssignLayers(cage, &chassis, &total, row.layer == "Player");
    VehicleBaseControl& control = VehiclePurposes::AddControl(cage, purpose);
    // The KI type and the map are stored before the agent objects are made. ENEMY_MULTI_KI also
    // passes this cast and gets both values, but matches none of the three purposes below and so
    // gets no agent objects.
    if (auto* enemy = dynamic_cast<EnemyControlKi*>(&control)) {
        enemy->kiType = ki;
        enemy->map = map;
        if (purpose == RaceParticipant::Purpose::ENEMY_SINGLE_KI) CreateEnemyKI(position, rotation, *enemy, container);
        if (purpose == RaceParticipant::Purpose::ENEMY_SINGLE_KI_TRAINING_V8)
            CreateEnemyKIV8(position, rotation, *enemy, container);
        if (purpose == RaceParticipant::Purpose::LOST_KI) CreateLostKI(position, rotation, *enemy, container);
    }

    // These fields must be set before PrepareWheels, which reads vehicleModel to choose between
    // wheels, propellor or neither, and chassisGO to attach the propellor.
    control.container = &container;
    control.visibleVehicle = &visible;
    control.chassisGO = &chassis;
    control.totalGO = &total;
    control.lightsRear = &lights;
    // The car starts with its rear lights off; the control holds the pointer needed to switch
    // them.
    lights.setActive(false);
    control.internalName = n;
    control.mode = Vehicle::Mode::RACING;
    control.vehicleModel = vehicleSelection;

    // Silver and gold wheels may have a paint of their own; every other paint covers the wheels too.
    std::shared_ptr<engine::Material> wheelMaterial = paintMaterial;
    // A gold car first looks for "Materials/Gold_Wheels" in its model folder and, if that is
    // absent, uses the body paint for the wheels. If the body paint is missing too, the material
    // is null and the wheels keep the model's colours.
    if (materialSelection == AvailabeMaterials::SILVER || materialSelection == AvailabeMaterials::GOLD)
        if (auto wheels = VehiclePaint::Load(ModelPath(n, "Materials/" + paintName + "_Wheels"))) wheelMaterial = wheels;
    PrepareWheels(visible, control, n, wheelMaterial);
    Prepare_ParticleEffects(visible, control);
    return &control;
}

// Makes the KI system beside the cage and links both directions: the control points to the system,
// and the agent and item controller point back to the control.
void VehicleSpawner::CreateEnemyKI(const glm::vec3& position, const glm::quat& rotation, EnemyControlKi& control,
                                   engine::SceneObject& vehicleContainer) {
    engine::SceneObject& system = engine::Resources::instantiate(kKiSystemTemplate, position, rotation, &vehicleContainer);
    control.kiSystem = &system;
    // The agent goes on this child, not on the system's root, so the template must contain a child
    // of exactly this name.
    engine::SceneObject& wrapper = requiredChild(system, "AV8_ML-Wrapper");
    auto& agent = wrapper.addComponent<MainKiInference>();
    agent.enemyControlKi = &control;
    // The item controller and the supervisor are optional: a template without them still gives a
    // working link between agent and control.
    if (auto* items = system.getComponent<KiItemController>()) items->enemyControlKi = &control;
    if (auto* supervisor = system.getComponent<KiController>()) supervisor->SetMainKi(&agent);
}

// Here the template's root is the wrapper itself, so the training agent is added to it directly
// with no child to look up.
void VehicleSpawner::CreateEnemyKIV8(const glm::vec3& position, const glm::quat& rotation, EnemyControlKi& control,
                                     engine::SceneObject& vehicleContainer) {
    engine::SceneObject& wrapper = engine::Resources::instantiate(kTrainingWrapperTemplate, position, rotation, &vehicleContainer);
    auto& agent = wrapper.addComponent<MainKiTraining>();
    agent.enemyControlKi = &control;
    control.mlWrapper = &wrapper;
}

// Same pattern as the training wrapper, with a LostKI component and the control's lostKiWrapper
// field.
void VehicleSpawner::CreateLostKI(const glm::vec3& position, const glm::quat& rotation, EnemyControlKi& control,
                                  engine::SceneObject& vehicleContainer) {
    engine::SceneObject& wrapper = engine::Resources::instantiate(kLostKiTemplate, position, rotation, &vehicleContainer);
    control.lostKiWrapper = &wrapper;
    wrapper.addComponent<LostKI>()._enemyControlKi = &control;
}

// Adds the three sound components to the control's own object. Each gets the vehicle to follow and
// the purpose of the car.
void VehicleSpawner::AddCarSounds(engine::SceneObject& vehicleGO, VehicleBaseControl& vehicle,
                                  RaceParticipant::Purpose purpose) {
    auto& engineSound = vehicleGO.addComponent<EngineAudio>();
    engineSound.vehicleBaseControl = &vehicle;
    engineSound.purpose = purpose;
    engineSound._audioSettings = EngineAndDriftSoundSettings::Load();
    auto& skid = vehicleGO.addComponent<DriftingAudioGenerator>();
    skid.vehicleBaseControl = &vehicle;
    skid.purpose = purpose;
    auto& boost = vehicleGO.addComponent<BoostAudio>();
    boost.vehicleBaseControl = &vehicle;
    boost.purpose = purpose;
}

// Sets the layer on the cage, its physics model, the chassis and the total model one by one. Null
// parts and a cage without "PhysicsModel" are skipped.
void VehicleSpawner::AssignLayers(engine::SceneObject& vehicle, engine::SceneObject* chassis,
                                  engine::SceneObject* total, bool isPlayer) {
    const int layer = engine::Layers::require(isPlayer ? "Player" : "Enemy");
    vehicle.setLayer(layer);
    if (engine::SceneObject* physics = vehicle.findChild("PhysicsModel")) physics->setLayer(layer);
    if (chassis) chassis->setLayer(layer);
    if (total) total->setLayer(layer);
}

// Registers the four wheel containers for every model, then fills them by model: the levitating
// car gets nothing more, the airplane a propellor, and the others four wheels. A cage that lacks a
// container makes it throw.
void VehicleSpawner::PrepareWheels(engine::SceneObject& visibleVehicle, Vehicle& vehicle, const std::string& internalName,
                                   const std::shared_ptr<engine::Material>& wheelMaterial) {
    engine::SceneObject& fl = requiredChild(visibleVehicle, "WheelContainerFrontLeft");
    engine::SceneObject& fr = requiredChild(visibleVehicle, "WheelContainerFrontRight");
    engine::SceneObject& rl = requiredChild(visibleVehicle, "WheelContainerRearLeft");
    engine::SceneObject& rr = requiredChild(visibleVehicle, "WheelContainerRearRight");
    vehicle.SetWheelContainer(&fl, &fr, &rl, &rr);

    if (vehicle.vehicleModel == AvailableVehicles::LevitatingCar) return;
    if (vehicle.vehicleModel == AvailableVehicles::Airplane) {
        engine::SceneObject& holder = requiredChild(visibleVehicle, "PropellorContainer");
        // Made under the holder first, so it takes the holder's pose before it is moved to the
        // chassis.
        engine::SceneObject& propellor = instantiateUnder(ModelPath(internalName, "Propellor"), holder);
        paint(&propellor, wheelMaterial);
        // It turns with the body, not with a wheel pivot.
        if (vehicle.chassisGO) propellor.setParent(vehicle.chassisGO, true);
        vehicle.SetPropellor(&holder, &propellor);
        return;
    }
    // One front and one rear template serve both sides; left and right differ only by the
    // container they are placed in.
    const std::string front = ModelPath(internalName, "Wheel_F");
    const std::string rear = ModelPath(internalName, "Wheel_R");
    engine::SceneObject& wfl = instantiateUnder(front, fl);
    engine::SceneObject& wfr = instantiateUnder(front, fr);
    engine::SceneObject& wrl = instantiateUnder(rear, rl);
    engine::SceneObject& wrr = instantiateUnder(rear, rr);
    for (engine::SceneObject* wheel : {&wfl, &wfr, &wrl, &wrr}) paint(wheel, wheelMaterial);
    vehicle.SetActualWheels(&wfl, &wfr, &wrl, &wrr);
}

// Finds the smoke, boost and explosion emitters of the cage by name, stores them on the vehicle
// and silences them.
void VehicleSpawner::Prepare_ParticleEffects(engine::SceneObject& visibleVehicle, Vehicle& vehicle) {
    // Each entry pairs a child's name with the Vehicle field that receives it, so a further
    // emitter needs just one more line here.
    const std::pair<const char*, engine::SceneObject* Vehicle::*> emitters[] = {
        {"SmokeEmitter0", &Vehicle::smokeDrift_L},           {"SmokeEmitter1", &Vehicle::smokeDrift_R},
        {"SmokeEmitter0GrassFront", &Vehicle::smokeGrass_FL}, {"SmokeEmitter1GrassFront", &Vehicle::smokeGrass_FR},
        {"SmokeEmitter0GrassRear", &Vehicle::smokeGrass_RL},  {"SmokeEmitter1GrassRear", &Vehicle::smokeGrass_RR},
        {"BoostEmitter0", &Vehicle::boostOutlet_L},           {"BoostEmitter1", &Vehicle::boostOutlet_R},
        {"ExplosionEmitter", &Vehicle::smokeExplosion},
    };
    for (const auto& [name, field] : emitters) {
        engine::SceneObject* emitter = visibleVehicle.findChild(name);
        // A missing emitter is no error: its field on the vehicle is left as it was, and the loop
        // moves on.
        if (!emitter) continue;
        vehicle.*field = emitter;
        // An entry can hold several emitters in its subtree, so each one found is silenced
        // separately.
        for (engine::ParticleEmitter* e : emitter->getComponentsInChildren<engine::ParticleEmitter>(true)) {
            // Not yet started emitters would otherwise begin to smoke on their first frame.
            e->playOnStart = false;
            e->stop(false);
            // Stopping ends further emission; clearing then drops particles that are already out.
            e->clear(false);
        }
    }
}
