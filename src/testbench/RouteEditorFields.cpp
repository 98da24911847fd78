/*
 * Ties text names to member pointers of the route tools' components, so their values can be
 * reached by component type and field name. The checkpoint editor's fields go through a template
 * and the others are listed directly; map and direction choices share one track list and one
 * direction table. Type and field names are plain strings that the compiler does not check against
 * the members, so renaming a member leaves its old key in place.
 */
#include "testbench/RouteEditorFields.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/EditorFields.h"
#include "prototypes/BezierCurveGenerator.h"
#include "prototypes/CSVWriterTest.h"
#include "prototypes/CheckpointEditor.h"
#include "prototypes/CheckpointMarker.h"
#include "prototypes/DebugMapTestKiSpawner.h"

namespace testbench {
namespace {

using engine::EditorFields;

// Walks the enum from 0 up to NOT_SELECTED, which is itself left out. This relies on the tracks
// being numbered without gaps and NOT_SELECTED coming after them; a track placed behind it would
// be missing from the choices.
std::vector<std::pair<std::string, AvailableMaps>> tracks() {
    std::vector<std::pair<std::string, AvailableMaps>> values;
    for (int i = 0; i < static_cast<int>(AvailableMaps::NOT_SELECTED); ++i)
        values.emplace_back(enumName(static_cast<AvailableMaps>(i)), static_cast<AvailableMaps>(i));
    return values;
}

const std::vector<std::pair<std::string, RaceDirection>> kDirections{{"NORMAL", RaceDirection::NORMAL},
                                                                     {"REVERSED", RaceDirection::REVERSED}};

// T can be any class with these members under these names. The key they are filed under is passed
// separately as type, so the two have to be kept in step by hand.
template <class T>
void addEditor(const std::string& type) {
    EditorFields::addChoice(type, "map", &T::map, tracks());
    EditorFields::addChoice(type, "direction", &T::direction, kDirections);
    EditorFields::addFloat(type, "hightDifference", &T::hightDifference, 0.0, 1000.0);
    EditorFields::addBool(type, "drawCheckpoints", &T::drawCheckpoints);
    EditorFields::addBool(type, "drawCheckpointLines", &T::drawCheckpointLines);
    EditorFields::addBool(type, "drawRecoveryCheckpoints", &T::drawRecoveryCheckpoints);
    EditorFields::addBool(type, "drawDecisionCheckpoints", &T::drawDecisionCheckpoints);
    EditorFields::addBool(type, "drawStartAndTargetCheckpoint", &T::drawStartAndTargetCheckpoint);
    EditorFields::addBool(type, "drawConditionalCheckpoints", &T::drawConditionalCheckpoints);
    EditorFields::addBool(type, "autosave", &T::autosave);
    // Option indices run from 0 to 4 here, in displayOnlyOptionX and in the marker's and spawner's
    // option fields; a change to that range has to be made in all four places.
    EditorFields::addInt(type, "insertOption", &T::insertOption, 0, 4);
    EditorFields::addInt(type, "insertBeforeIndex", &T::insertBeforeIndex, 0, 100000);
    EditorFields::addBool(type, "insert", &T::insert);
    EditorFields::addBool(type, "displayOnlyOneOption", &T::displayOnlyOneOption);
    EditorFields::addInt(type, "displayOnlyOptionX", &T::displayOnlyOptionX, 0, 4);
}

}  // namespace

void registerRouteEditorFields() {
    // Also the fields of CheckpointEditor2 (a CheckpointEditor): one --set reaches both.
    addEditor<CheckpointEditor>("CheckpointEditor");
    const std::string marker = "CheckpointMarker";
    EditorFields::addBool(marker, "possibleRecoverCheckpoint", &CheckpointMarker::possibleRecoverCheckpoint);
    EditorFields::addBool(marker, "decisionCheckpoint", &CheckpointMarker::decisionCheckpoint);
    EditorFields::addBool(marker, "conditionalCheckpoint", &CheckpointMarker::conditionalCheckpoint);
    EditorFields::addBool(marker, "startAndTargetCheckpoint", &CheckpointMarker::startAndTargetCheckpoint);
    EditorFields::addBool(marker, "setToFloor", &CheckpointMarker::setToFloor);
    EditorFields::addInt(marker, "optionOfConditionAlternative", &CheckpointMarker::optionOfConditionAlternative, 0, 4);
    EditorFields::addInt(marker, "cpOfConditionAlternative", &CheckpointMarker::cpOfConditionAlternative, 0, 100000);
    const std::string spawner = "DebugMapTestKiSpawner";
    EditorFields::addInt(spawner, "indexOfStartCheckpoint", &DebugMapTestKiSpawner::indexOfStartCheckpoint, 0, 100000);
    EditorFields::addInt(spawner, "optionIndexOfStartCheckpoint", &DebugMapTestKiSpawner::optionIndexOfStartCheckpoint, 0, 4);
    EditorFields::addBool(spawner, "randomOption", &DebugMapTestKiSpawner::randomOption);
    EditorFields::addBool(spawner, "startAtStartCheckpoint", &DebugMapTestKiSpawner::startAtStartCheckpoint);
    EditorFields::addInt(spawner, "numberOfAgents", &DebugMapTestKiSpawner::numberOfAgents, 0, 50);
    // The lower bound of 0.02 keeps zero and negative intervals out of the declared range.
    EditorFields::addFloat(spawner, "timeBetweenSpawns", &DebugMapTestKiSpawner::timeBetweenSpawns, 0.02, 600.0);
    EditorFields::addChoice(spawner, "map", &DebugMapTestKiSpawner::map, tracks());
    EditorFields::addChoice(spawner, "direction", &DebugMapTestKiSpawner::direction, kDirections);
    // Both types have a bezierCurvePath; the type name keeps the two keys apart.
    EditorFields::addText("CSVWriterTest", "bezierCurvePath", &CSVWriterTest::bezierCurvePath);
    EditorFields::addText("BezierCurveGenerator", "bezierCurvePath", &BezierCurveGenerator::bezierCurvePath);
}

}  // namespace testbench
