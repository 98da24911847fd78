// Every car model of the table, set up on the real assets: colliders shaped as its collider asset
// says, the racing inertia and centre of mass, a body that comes to rest upright on flat ground,
// and every part and paint the vehicle assembly asks its folder for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Constants.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "support/VehicleFixture.h"
#include "vehicles/PlayerControlSingle.h"
#include "vehicles/VehicleAssets.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleMaterialDatabase.h"
#include "vehicles/VehicleSpawner.h"

namespace {

// Three tests walk the vehicle and paint tables instead of a fixed list of names, so a new table
// entry is tested without any change here. The first spawns each model in one row and compares the
// finished bodies with parameters read again from the same asset paths. The second spawns no car
// and only asks the resource folders for their templates and materials. The third sends each
// pairing of model and paint through VehicleSpawner. Where cars are spawned, ground comes first
// and a frame runs before IsSetUp is read, so the controls are kept in a vector between the two
// loops.
class CarModelsSetup : public testsupport::VehicleFixture {
protected:
    // Registration happens in the constructor, before a test instantiates a template, because the
    // tests look for MeshRenderer on the instances.
    CarModelsSetup() : VehicleFixture(engine::Resources::root()) { engine::registerRenderComponents(); }
};

// Volume of a capsule whose total length (caps included) is `length`.
float capsuleVolume(float radius, float length) {
    // A cylinder without the caps plus one sphere made of the two caps. Radius 0.5 and length 3
    // give pi * 0.25 * 2 = 1.571 and 4/3 * pi * 0.125 = 0.524, together 2.094. The length must be
    // at least twice the radius, or the cylinder term turns negative.
    return engine::math::kPi * radius * radius * (length - 2.0f * radius) + 4.0f / 3.0f * engine::math::kPi * radius * radius * radius;
}

TEST_F(CarModelsSetup, EveryModelSetsUpAsItsAssetsSay) {
    ground();
    const auto cars = VehicleDatabase::GetAllVehicleInformations();
    std::vector<PlayerControlSingle*> controls;
    // The cars stand 4.5 m apart along x, starting at -18, and 5 cm above the ground so that they
    // have to drop onto it.
    for (size_t i = 0; i < cars.size(); ++i)
        controls.push_back(&car<PlayerControlSingle>(cars[i].vehicleInternalName, {4.5f * static_cast<float>(i) - 18.0f, 0.05f, 0}));
    engine().runFrame();

    for (size_t i = 0; i < cars.size(); ++i) {
        const std::string& name = cars[i].vehicleInternalName;
        SCOPED_TRACE(name);
        PlayerControlSingle& car = *controls[i];
        ASSERT_TRUE(car.IsSetUp());
        const auto p = VehicleAssets::LoadParamsCollider(VehicleAssets::AssetPath(name, "ParamsCollider"), "missing");
        const auto tuning = VehicleAssets::LoadSpecification(VehicleAssets::AssetPath(name, "Specification"), "missing");
        EXPECT_FLOAT_EQ(car.rigidbody->mass(), tuning.mass);

        ASSERT_EQ(car.capsuleColliders.size(), 2u);
        // The centre lies one capsule radius above the body's origin, so a lying capsule touches
        // flat ground when the origin is at height 0. The resting check further down relies on
        // this. Index 0 is the capsule at +x, index 1 its mirror image.
        EXPECT_EQ(car.capsuleColliders[0]->center(), glm::vec3(p.capsuleCenterX, p.capsuleRadius, p.capsuleCenterZ));
        EXPECT_EQ(car.capsuleColliders[1]->center(), glm::vec3(-p.capsuleCenterX, p.capsuleRadius, p.capsuleCenterZ));
        for (const auto* capsule : car.capsuleColliders) {
            EXPECT_FLOAT_EQ(capsule->radius(), p.capsuleRadius);
            EXPECT_FLOAT_EQ(capsule->height(), p.capsuleLength);
        }
        ASSERT_EQ(car.boxColliders.size(), 2u);
        for (const auto* box : car.boxColliders) {
            // Both boxes are expected to have the same centre and size, which is why their volume
            // counts twice in the mass sum below.
            EXPECT_EQ(box->center(), glm::vec3(p.boxCenterX, p.boxCenterY, p.boxCenterZ));
            EXPECT_EQ(box->size(), glm::vec3(p.boxSizeX, p.boxSizeY, p.boxSizeZ));
        }

        // The racing inertia for every model; the centre of mass keeps the colliders' x and z
        // (mass spread by volume) and sits at 0.7 m.
        const glm::vec3 inertia = car.rigidbody->inertiaTensor();
        // The same three numbers hold for each model although the masses come from their own
        // assets, so the tensor must not follow from mass or collider shape.
        EXPECT_NEAR(inertia.x, 1917.69f, 0.01f);
        EXPECT_NEAR(inertia.y, 10299.351f, 0.01f);
        EXPECT_NEAR(inertia.z, 384.85f, 0.01f);
        const float capsules = 2.0f * capsuleVolume(p.capsuleRadius, p.capsuleLength);
        const float boxes = 2.0f * p.boxSizeX * p.boxSizeY * p.boxSizeZ;
        const glm::vec3 com = car.rigidbody->centerOfMass();
        // The capsules sit at +x and -x with equal volume and cancel out, so only the boxes appear
        // above the line, while both volumes stay below it.
        EXPECT_NEAR(com.x, boxes * p.boxCenterX / (capsules + boxes), 1e-3f);
        // A mean weighted by volume: capsules of 2 at z = 0.5 and boxes of 6 at z = 0.1 give (1.0
        // + 0.6) / 8 = 0.2.
        EXPECT_NEAR(com.z, (capsules * p.capsuleCenterZ + boxes * p.boxCenterZ) / (capsules + boxes), 1e-3f);
        EXPECT_FLOAT_EQ(com.y, 0.7f);
    }

    // Standing cars settle on their capsules, upright, where they were put.
    engine().runFrames(100);
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cars[i].vehicleInternalName);
        const auto* body = controls[i]->rigidbody;
        // The cars started at 0.05, outside this tolerance, so one that never dropped fails as
        // well as one that sank in.
        EXPECT_NEAR(body->position().y, 0.0f, 0.03f);
        // The y part of the turned up vector is the cosine of the tilt; 0.999 allows about 2.5
        // degrees.
        EXPECT_GT((body->rotation() * glm::vec3(0, 1, 0)).y, 0.999f);
        EXPECT_LT(glm::length(body->velocity()), 0.05f);
    }
}

TEST_F(CarModelsSetup, EveryModelFolderHoldsThePartsAndPaintsTheAssemblyLoads) {
    for (const auto& car : VehicleDatabase::GetAllVehicleInformations()) {
        const std::string folder = "Vehicles/Models/" + car.vehicleInternalName;
        SCOPED_TRACE(folder);
        const bool flies = car.vehicleEnumRespresentation == AvailableVehicles::Airplane ||
                           car.vehicleEnumRespresentation == AvailableVehicles::LevitatingCar;
        const bool propellor = car.vehicleEnumRespresentation == AvailableVehicles::Airplane;
        // A missing renderer is reported with EXPECT, so the folder's remaining parts are still
        // checked; ASSERT could not be used in a lambda that returns a reference.
        auto part = [&](const std::string& name) -> engine::SceneObject& {
            auto& object = engine::Resources::instantiate(folder + "/" + name);
            // The paint goes to the part's own renderer.
            EXPECT_NE(object.getComponent<engine::MeshRenderer>(), nullptr) << name;
            return object;
        };
        part("Chassis");
        part("Lights_R");
        auto& total = engine::Resources::instantiate(folder + "/TotalP");
        for (const char* lod : {"Total_LOD0", "Total_LOD1", "Total_LOD2"}) {
            auto* level = total.findChild(lod);
            // The pointer is used on the next line, so a missing level ends the whole test here.
            ASSERT_NE(level, nullptr) << lod;
            EXPECT_NE(level->getComponent<engine::MeshRenderer>(), nullptr) << lod;
        }
        // Comparing with !flies checks both directions: a wheeled model must have the template and
        // a flying one must not.
        EXPECT_EQ(engine::Resources::hasTemplate(folder + "/Wheel_F"), !flies);
        EXPECT_EQ(engine::Resources::hasTemplate(folder + "/Wheel_R"), !flies);
        if (!flies) {
            part("Wheel_F");
            part("Wheel_R");
        }
        EXPECT_EQ(engine::Resources::hasTemplate(folder + "/Propellor"), propellor);
        if (propellor) part("Propellor");

        for (const auto& paint : VehicleMaterialDatabase::GetAllMaterialInformations()) {
            const std::string name = paint.materialInternalName;
            EXPECT_NO_THROW(engine::MaterialAsset::load(folder + "/Materials/" + name)) << name;
            // Only the metal paints may bring wheels of their own.
            if (name != "Silver" && name != "Gold") {
                EXPECT_FALSE(engine::MaterialAsset::exists(folder + "/Materials/" + name + "_Wheels")) << name;
            }
        }
    }
}

TEST_F(CarModelsSetup, TheAssemblyBuildsEveryModelInEveryPaint) {
    ground();
    const auto cars = VehicleDatabase::GetAllVehicleInformations();
    const auto paints = VehicleMaterialDatabase::GetAllMaterialInformations();
    std::vector<VehicleBaseControl*> built;
    // The cars form a grid 4 m apart, with paints along x and models along z. Model 2 in paint 3
    // stands at x = -6, z = -10.
    for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = 0; j < paints.size(); ++j) {
            const auto& car = cars[i];
            const auto& paint = paints[j];
            SCOPED_TRACE(car.vehicleInternalName + " in " + paint.materialInternalName);
            auto* control = VehicleSpawner::SpawnVehicle(
                car.vehicleEnumRespresentation, {4.0f * static_cast<float>(j) - 18.0f, 0.05f, 4.0f * static_cast<float>(i) - 18.0f},
                glm::quat(1, 0, 0, 0), RaceParticipant::Purpose::PLAYER_SINGLE, paint.materialEnumRepresentation, false,
                AvailableKis::NOT_SELECTED, AvailableMaps::NOT_SELECTED);
            ASSERT_NE(control, nullptr);
            const auto expected = engine::MaterialAsset::load("Vehicles/Models/" + car.vehicleInternalName + "/Materials/" +
                                                              paint.materialInternalName);
            ASSERT_NE(control->chassisGO, nullptr);
            // The paint is recognised by its colour, compared with the material loaded from the
            // model's own folder.
            EXPECT_EQ(control->chassisGO->getComponent<engine::MeshRenderer>()->sharedMaterial()->colour, expected->colour);
            const bool airplane = car.vehicleEnumRespresentation == AvailableVehicles::Airplane;
            const bool flies = airplane || car.vehicleEnumRespresentation == AvailableVehicles::LevitatingCar;
            EXPECT_EQ(control->actualWheelFL != nullptr, !flies);
            EXPECT_EQ(control->actualPropellor != nullptr, airplane);
            built.push_back(control);
        }
    engine().runFrame();
    // The traces of the spawning loop are gone by now, so the message names the car itself.
    for (const auto* control : built) EXPECT_TRUE(control->IsSetUp()) << control->internalName;
}

}  // namespace
