#include "testbench/DevEditorFields.h"

#include "core/RaceController.h"
#include "engine/core/EditorFields.h"
#include "prototypes/FileToPathTransformer.h"
#include "prototypes/PathToFileStorer.h"
#include "prototypes/SinglePlayerEnemyWheelCollider.h"
#include "testbench/AudioFineTuneHelper.h"
#include "testbench/BoostSimulator.h"
#include "testbench/DebugOverlayToggle.h"
#include "testbench/EngineShiftSimulator.h"
#include "testbench/LegacyLinkBench.h"
#include "testbench/linkbench/BenchLink.h"
#include "testbench/linkbench/LinkBenchTools.h"
#include "testbench/RouteEditorFields.h"
#include "testbench/UI_Controller_Debug.h"
#include "vehicles/PlayerControlMultiFakeMessageSend.h"

namespace testbench {

void registerDevEditorFields() {
    using engine::EditorFields;
    EditorFields::addInt("PlayerControlMultiFakeMessageSend", "minTimeDelay",
                         &PlayerControlMultiFakeMessageSend::minTimeDelay, 0, 10000);
    EditorFields::addInt("PlayerControlMultiFakeMessageSend", "maxTimeDelay",
                         &PlayerControlMultiFakeMessageSend::maxTimeDelay, 0, 10000);
    EditorFields::addChoice("RaceController", "DEBUG_RACE_direction", &RaceController::DEBUG_RACE_direction,
                            std::vector<std::pair<std::string, RaceDirection>>{{"NORMAL", RaceDirection::NORMAL},
                                                                               {"REVERSED", RaceDirection::REVERSED}});
    EditorFields::addFloat("UI_Controller_Debug", "interpolationvalue", &UI_Controller_Debug::interpolationvalue, 0.0, 1.0);
    EditorFields::addBool("DebugOverlayToggle", "showAtStart", &DebugOverlayToggle::showAtStart);
    EditorFields::addText("PathToFileStorer", "filePath", &PathToFileStorer::filePath);
    EditorFields::addText("FileToPathTransformer", "filePath", &FileToPathTransformer::filePath);
    EditorFields::addInt("SinglePlayerEnemyWheelCollider", "ParticipantID", &SinglePlayerEnemyWheelCollider::ParticipantID,
                         -1, 100);
    // Live in the inspector while the sound bench runs.
    EditorFields::addInt("EngineShiftSimulator", "_lastGear", &EngineShiftSimulator::_lastGear, 1, 10);
    EditorFields::addFloat("EngineShiftSimulator", "_lastRpm", &EngineShiftSimulator::_lastRpm, 0.0, 1.0);
    EditorFields::addInt("AudioFineTuneHelper", "startIndex", &AudioFineTuneHelper::startIndex, 0, 3);
    EditorFields::addText("LegacyLinkBench", "connectTo", &LegacyLinkBench::connectTo);
    EditorFields::addText("BenchLink", "connectTo", &BenchLink::connectTo);
    EditorFields::addText("establishConnectionWithDevice", "macAddress", &establishConnectionWithDevice::macAddress);
    EditorFields::addFloat("BoostSimulator", "boostConsumptionFactor", &BoostSimulator::boostConsumptionFactor, 0.0, 10.0);
    registerRouteEditorFields();
}

}  // namespace testbench
