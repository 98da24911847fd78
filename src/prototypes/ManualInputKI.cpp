/*
 * Sends the held keys to the car every frame, with S winning over W and D over A. Without an
 * assigned car it takes the one on its own object, or does nothing.
 */
#include "prototypes/ManualInputKI.h"

#include "engine/core/SceneObject.h"
#include "opponents/EnemyControlKi.h"
#include "prototypes/EarlierKeys.h"

void ManualInputKI::onStart() {
    if (_enemyControlKi == nullptr) _enemyControlKi = object().getComponent<EnemyControlKi>();
}

void ManualInputKI::onFrame() {
    if (_enemyControlKi == nullptr) return;
    using engine::Key;
    const int throttle = EarlierKeys::held(Key::S) ? -1 : EarlierKeys::held(Key::W) ? 1 : 0;
    const int steering = EarlierKeys::held(Key::D) ? 1 : EarlierKeys::held(Key::A) ? -1 : 0;
    _enemyControlKi->SetInputKi(throttle, steering, 0);
}
