/*
 * Looks up the car once at the start and feeds it the keys every frame, doing nothing without one;
 * D wins over A.
 */
#include "prototypes/TEST_ManualInputAgent.h"

#include "engine/core/SceneObject.h"
#include "prototypes/EarlierKeys.h"
#include "prototypes/TEST_MoveCarKI.h"

void TEST_ManualInputAgent::onStart() { _testMoveCarKi = object().getComponent<TEST_MoveCarKI>(); }

void TEST_ManualInputAgent::onFrame() {
    if (_testMoveCarKi == nullptr) return;
    const float steering = EarlierKeys::held(engine::Key::D) ? 1.0f : EarlierKeys::held(engine::Key::A) ? -1.0f : 0.0f;
    _testMoveCarKi->processActions(EarlierKeys::axis("Vertical"), steering);
}
