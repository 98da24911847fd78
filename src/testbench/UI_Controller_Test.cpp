/*
 * Shows the followed car's forward speed on a text found by name once at start. Both references
 * are resolved anew each frame, and the frame is skipped if an object or its component is missing.
 */
#include "testbench/UI_Controller_Test.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "vehicles/Vehicle.h"

void UI_Controller_Test::onStart() {
    if (engine::SceneObject* o = engine().findIncludingInactive("TextSpeed")) speedometer_ = o->ref();
}

void UI_Controller_Test::onFrame() {
    engine::SceneObject* target = engine().resolve(targetFollow);
    engine::SceneObject* text = engine().resolve(speedometer_);
    if (target == nullptr || text == nullptr) return;
    auto* car = target->getComponent<Vehicle>();
    auto* label = text->getComponent<engine::Text>();
    if (car == nullptr || label == nullptr) return;
    // Rounded to a whole number after the conversion: 10 m/s reads "36 km/h".
    label->setText(std::to_string(static_cast<long long>(std::nearbyint(car->GetForwardSpeed() * 3.6f))) + " km/h");
}
