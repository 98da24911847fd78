/*
 * Cycles through a list of views by switching their scene objects on and off, with cameraIndex
 * marking the current one. Each switch hides the current view before it shows the next.
 */
#include "prototypes/KICameraCoordinator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

// An index past the end or a reference that no longer resolves is skipped without an error.
void KICameraCoordinator::Show(size_t index, bool shown) {
    if (index < topViews.size())
        if (engine::SceneObject* view = topViews[index].get()) view->setActive(shown);
}

void KICameraCoordinator::onStart() {
    if (topViews.empty()) return;
    for (size_t i = 0; i < topViews.size(); ++i) Show(i, false);
    cameraIndex = 0;
    Show(0, true);
}

void KICameraCoordinator::onFrame() {
    const engine::Input* input = engine().findSystem<engine::Input>();
    if (input && input->getKeyDown(engine::Key::C)) buttonSwitchCamera();
}

void KICameraCoordinator::buttonSwitchCamera() {
    if (topViews.empty()) return;
    Show(static_cast<size_t>(cameraIndex), false);
    // With three views the index runs 0, 1, 2, and then 3 >= 3 sends it back to 0.
    cameraIndex = cameraIndex + 1 >= static_cast<int32_t>(topViews.size()) ? 0 : cameraIndex + 1;
    Show(static_cast<size_t>(cameraIndex), true);
}
