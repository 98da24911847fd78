/*
 * Starts the change to the earlier interface as a task of this component.
 */
#include "frontend/earlier/BackToMenuTemp.h"

#include "engine/core/Engine.h"
#include "frontend/earlier/EarlierSceneLoad.h"

void BackToMenuTemp::BackToMenu() { startTask(earlier_ui::loadSceneTask(engine(), kSceneName)); }
