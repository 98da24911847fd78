/*
 * Looks for the test car each frame until one is found, and gives its speed as a share of its
 * modified top speed when asked. Callers get 0 until onFrame has found a car with a rigid body.
 */
#include "testbench/CarEngineSimulator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "opponents/EnemyControlKi.h"
#include "testbench/AudioFineTuneHelper.h"
#include "vehicles/VehicleBaseControl.h"

void CarEngineSimulator::onFrame() {
    if (vehicleBaseControl.get() != nullptr) return;
    engine::SceneObject* car = engine().find(AudioFineTuneHelper::kTestCarName);
    if (car == nullptr) return;
    // The opponent control's car when the test car is an opponent, else the car itself.
    VehicleBaseControl* control = car->getComponentInChildren<EnemyControlKi>();
    if (control == nullptr) control = car->getComponentInChildren<VehicleBaseControl>();
    vehicleBaseControl = engine::ComponentRef<VehicleBaseControl>(control);
}

float CarEngineSimulator::getCurrentNormalizedSpeed() {
    VehicleBaseControl* car = vehicleBaseControl.get();
    const engine::RigidBody* body = car ? car->object().getComponent<engine::RigidBody>() : nullptr;
    if (body == nullptr) return 0.0f;
    const float speed = glm::length(body->velocity());
    const float maximum = car->specsModified.maxSpeedForward;
    // The negated comparison also turns away a NaN top speed, which a plain "maximum <= 0" would
    // let through.
    if (!(maximum > 0.0f) || !std::isfinite(maximum)) return 0.0f;
    if (speed > maximum) {
        if (!overspeedLogged_)
            engine::Log::error("Something wrong with speed :\nVelocity.Magnitude{}\nspecification.maxSpeedForward{}", speed,
                               maximum);
        overspeedLogged_ = true;
    } else {
        overspeedLogged_ = false;
    }
    // The ratio is not capped: 55 m/s with a top speed of 50 gives 1.1, so callers must expect
    // values above 1.
    return speed / maximum;
}
