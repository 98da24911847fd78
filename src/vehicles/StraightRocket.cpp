/*
 * Moves the object by its frame time; the speed is 10 m/s only while direction has length 1.
 */
#include "vehicles/StraightRocket.h"

#include "core/RaceController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void StraightRocket::onFrame() {
    transform().setPosition(transform().position() + direction * 10.0f * engine().time().deltaTime());
}
