/*
 * Binds text names of component types and fields to member pointers, with the range or choices
 * each field takes. The compiler checks the pointers but not the names, so renaming a field means
 * changing its text here too.
 */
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
#include "prototypes/EnemyKiV7.h"
#include "prototypes/KISpawnerLostKi.h"
#include "prototypes/KIWatcher.h"
#include "prototypes/LapTimeCollector.h"
#include "testbench/UI_Controller_Debug.h"
#include "vehicles/PlayerControlMultiFakeMessageSend.h"

namespace testbench {

// One call covers the route editor's fields as well, through the last line of the body.
void registerDevEditorFields() {
    using engine::EditorFields;
    // Both delays take the same range, 0 to 10000, but are set separately, so a developer who
    // raises the minimum must mind the maximum too.
    EditorFields::addInt("PlayerControlMultiFakeMessageSend", "minTimeDelay",
                         &PlayerControlMultiFakeMessageSend::minTimeDelay, 0, 10000);
    EditorFields::addInt("PlayerControlMultiFakeMessageSend", "maxTimeDelay",
                         &PlayerControlMultiFakeMessageSend::maxTimeDelay, 0, 10000);
    // Each pair joins the text a developer writes to the enum value stored; a new direction needs
    // its own pair to be selectable.
    EditorFields::addChoice("RaceController", "DEBUG_RACE_direction", &RaceController::DEBUG_RACE_direction,
                            std::vector<std::pair<std::string, RaceDirection>>{{"NORMAL", RaceDirection::NORMAL},
                                                                               {"REVERSED", RaceDirection::REVERSED}});
    EditorFields::addFloat("UI_Controller_Debug", "interpolationvalue", &UI_Controller_Debug::interpolationvalue, 0.0, 1.0);
    EditorFields::addBool("DebugOverlayToggle", "showAtStart", &DebugOverlayToggle::showAtStart);
    EditorFields::addText("PathToFileStorer", "filePath", &PathToFileStorer::filePath);
    EditorFields::addText("FileToPathTransformer", "filePath", &FileToPathTransformer::filePath);
    // The range starts at -1, so a negative ID can be entered as well as the participant numbers
    // from 0.
    EditorFields::addInt("SinglePlayerEnemyWheelCollider", "ParticipantID", &SinglePlayerEnemyWheelCollider::ParticipantID,
                         -1, 100);
    // Live in the inspector while the sound bench runs.
    EditorFields::addInt("EngineShiftSimulator", "_lastGear", &EngineShiftSimulator::_lastGear, 1, 10);
    // The range is 0 to 1, so this field is a share and not revolutions per minute.
    EditorFields::addFloat("EngineShiftSimulator", "_lastRpm", &EngineShiftSimulator::_lastRpm, 0.0, 1.0);
    // The upper limit is a fixed 3 and does not follow the length of the helper's settings list; a
    // longer list needs a higher limit here.
    EditorFields::addInt("AudioFineTuneHelper", "startIndex", &AudioFineTuneHelper::startIndex, 0, 3);
    EditorFields::addText("LegacyLinkBench", "connectTo", &LegacyLinkBench::connectTo);
    EditorFields::addText("BenchLink", "connectTo", &BenchLink::connectTo);
    EditorFields::addText("establishConnectionWithDevice", "macAddress", &establishConnectionWithDevice::macAddress);
    // The value is fill per second: the upper limit of 10 empties a full boost in a tenth of a
    // second.
    EditorFields::addFloat("BoostSimulator", "boostConsumptionFactor", &BoostSimulator::boostConsumptionFactor, 0.0, 10.0);
    // Shared by EnemyKiV7 and KISpawnerLostKi below, so both accept the same two words.
    const std::vector<std::pair<std::string, KiMode>> kiModes{{"TRAINING", KiMode::TRAINING}, {"INFERENCE", KiMode::INFERENCE}};
    EditorFields::addChoice("EnemyKiV7", "_kiMode", &EnemyKiV7::_kiMode, kiModes);
    EditorFields::addBool("EnemyKiV7", "showNormalizedSpeedDebugMessage", &EnemyKiV7::showNormalizedSpeedDebugMessage);
    EditorFields::addBool("EnemyKiV7", "showIfCurrentlyDrivingOnAsphalt", &EnemyKiV7::showIfCurrentlyDrivingOnAsphalt);
    EditorFields::addChoice("KISpawnerLostKi", "kiMode", &KISpawnerLostKi::kiMode, kiModes);
    EditorFields::addInt("KISpawnerLostKi", "numberOfAgents", &KISpawnerLostKi::numberOfAgents, 0, 50);
    EditorFields::addFloat("KIWatcher", "minDistance", &KIWatcher::minDistance, 0.0, 100.0);
    // The lower limit is 0.1 and not 0, unlike minDistance, so the waiting time stays above zero.
    EditorFields::addFloat("KIWatcher", "waitingTime", &KIWatcher::waitingTime, 0.1, 60.0);
    EditorFields::addInt("LapTimeCollector", "carsPerTrack", &LapTimeCollector::carsPerTrack, -10, 100);
    registerRouteEditorFields();
}

}  // namespace testbench
