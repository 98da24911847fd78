// The control of every car a learning agent drives (race opponents, the training agent): the full
// racing physics, input only from the agent's three decided values, and the agent's objects
// carried along 0.5 m above the car's body.
#pragma once

#include <cstdint>

#include "core/AvailableMaps.h"
#include "opponents/AvailableKis.h"
#include "vehicles/VehicleBaseControl.h"

class EnemyControlKi : public VehicleBaseControl {
public:
    static constexpr float kAgentHeight = 0.5f;  // metres above the body's pivot

    engine::SceneObject* mlWrapper = nullptr;      // the training agent's object
    engine::SceneObject* lostKiWrapper = nullptr;  // the recovery agent's object
    engine::SceneObject* kiSystem = nullptr;       // the race opponent's KI system object
    AvailableKis kiType = AvailableKis::MEDIUM;
    AvailableMaps map = AvailableMaps::NOT_SELECTED;

    // The agent's last decision, once per rendered frame: acceleration and turn -1, 0 or 1, drift 0 or 1.
    // Steering eases at 6 dt, throttle at 5.4 dt (dt the scaled frame time); a throttle change is
    // stamped on the driving clock, which stops while paused.
    void SetInputKi(int acceleration, int turn, int drift);
    // The same with the frame time and the driving clock's now given.
    void SetInputKi(int acceleration, int turn, int drift, float dt_s, int64_t now_ms);
    // Uses a held boost through the participant; nothing calls it.
    void CheckForBoostItems();

    void ReCalcInertiaTensor() override { ApplyRacingInertia(); }
    void Initialise() override;
    void RunUpdate() override;
    // The driving model's step, then the agent objects follow the body, so the agent's next
    // observations see where the car is now at any frame rate.
    void RunFixedUpdate() override;
    void FetchInput() override {}
    ControlClass GetControlClass() const override { return ControlClass::EnemyControlKi; }

    // Moves each agent object that exists to the body's position raised 0.5 m, with its rotation.
    void MoveAgentObjects();

protected:
    // The level's tuning (with a random factor of 0.93-1.02), then the track's opponent override.
    void ApplySpecificationOverrides() override;
};
