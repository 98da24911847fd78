// The car on the menu's showroom stage: a real car assembly without participant, driving model or
// sound. Each physics step it holds still on the ground or falls onto it; each frame the body
// follows the physics body, and the airplane and the levitating car hover and lean with the tilt.
#pragma once

#include "vehicles/AvailabeMaterials.h"
#include "vehicles/Vehicle.h"

class VehicleBaseControl_ShowRoomVersion : public Vehicle {
public:
    float levitation = 0.0f;  // metres the chassis floats above its pivot
    float xTurn = 0.0f, xdotTurn = 0.0f;

    // The physics engine's own inertia is kept: the car never drives, so no tuned tensor is needed.
    void ReCalcInertiaTensor() override {}
    void Initialise() override;
    void RunUpdate() override;
    void FetchInput() override;
    void RunFixedUpdate() override { RunPhysicsModel(); }

    // Hold still with every wheel on the ground, else fall onto it.
    void RunPhysicsModel();
    // Hover (the two flying models) and lean with the steering input, once per frame.
    void ApplyLevitation();
    // The side lean spring of the flying models (degrees before the clamp); 0 for the others.
    float CalcAngleFromTurning();

    // Paints the chassis, the wheels and the propeller with the model's paint. A paint whose
    // material is missing is logged with its path and the car keeps the paint it has.
    void SetMaterial(AvailabeMaterials materialSelection);
    // Removes the whole car (its container).
    void Destroy();
};
