/*
 * Shows one view of an ordered line at a time: showOnly does the switching and records the index,
 * and the two step methods refuse to leave the line. Views must be filled before onCreate runs, or
 * none is hidden at the start.
 */
#include "frontend/earlier/LobbyViewPipeline.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

bool LobbyViewPipeline::showOnly(int index) {
    // A view that is gone is skipped but keeps its place, so the indices of the others do not
    // shift.
    for (size_t i = 0; i < Views.size(); ++i)
        if (engine::SceneObject* view = Views[i].get()) view->setActive(static_cast<int>(i) == index);
    currentViewIndex = index;
    return true;
}

void LobbyViewPipeline::onCreate() {
    if (Views.empty()) {
        engine::Log::warning("LobbyViewPipeline on \"{}\" has no views", object().name());
        return;
    }
    showOnly(0);
}

bool LobbyViewPipeline::ShowNextView() {
    // With three views, index 2 gives 3 >= 3 and is refused; the current view stays.
    if (Views.empty() || currentViewIndex + 1 >= static_cast<int>(Views.size())) {
        engine::Log::error("Your tried to load a view which isn't in the Pipeline");
        return false;
    }
    return showOnly(currentViewIndex + 1);
}

bool LobbyViewPipeline::ShowPreviousView() {
    if (Views.empty() || currentViewIndex <= 0) {
        engine::Log::error("Your tried to load a view which isn't in the Pipeline");
        return false;
    }
    return showOnly(currentViewIndex - 1);
}

void LobbyViewPipeline::bt_goBackToMainMenu() { engine::Log::info("Not implementeted. Imagine main menu"); }
