/*
 * Edits the route options of a track through marker objects in the scene. LoadRoutes reads the
 * files into _checkpoints and makes a marker for each checkpoint; each frame then copies the
 * markers back into the checkpoints, carries out a requested insertion and draws the result.
 * SaveAll, which the autosave task calls, writes the checkpoints to their files. _checkpoints,
 * _checkpointMarkers and fileNumbers_ run parallel by option, and the first two also by
 * checkpoint, so a change of order or length in one must be made in the others.
 */
#include "prototypes/CheckpointEditor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DebugDraw.h"
#include "opponents/CheckpointWriterReader.h"
#include "opponents/KIUtils.h"
#include "prototypes/CheckpointMarker.h"

namespace {

const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kMarker{0.2f, 0.8f, 1.0f, 1.0f};

// Any value other than REVERSED counts as direction 0.
int directionNumber(RaceDirection d) { return d == RaceDirection::REVERSED ? 1 : 0; }

}  // namespace

// Null when a number is out of range, the object is gone or it carries no CheckpointMarker, so
// callers must test the result.
CheckpointMarker* CheckpointEditor::Marker(size_t option, size_t index) const {
    if (option >= _checkpointMarkers.size() || index >= _checkpointMarkers[option].size()) return nullptr;
    engine::SceneObject* o = engine().resolve(_checkpointMarkers[option][index]);
    return o ? o->getComponent<CheckpointMarker>() : nullptr;
}

// Uses map and direction as they are at the call. They must still be those of the load when
// SaveAll runs, or its paths name another route's files.
std::string CheckpointEditor::FilePath(int fileNumber) const {
    return KIUtils::CreateCheckpointFilePath(map, directionNumber(direction), fileNumber);
}

// Can be called again: the earlier markers and lists are dropped first, and unsaved edits with
// them.
void CheckpointEditor::LoadRoutes() {
    DestroyMarkers();
    _checkpoints->clear();
    fileNumbers_.clear();
    for (int n = 0; n < KIUtils::kMaxOptions; ++n) {
        std::string path;
        try {
            path = FilePath(n);
        } catch (const std::exception& e) {
            engine::Log::error("CheckpointEditor: no route files for this track: {}", e.what());
            // A path that cannot be built ends the search, while a missing or unreadable file only
            // skips its number.
            break;
        }
        if (!engine::Resources::exists(path)) {
            engine::Log::info("Resource: {} doesnt exist", path);
            continue;
        }
        try {
            _checkpoints->push_back(CheckpointWriterReader::ReadCheckpoints(path));
            // Reached only when the read succeeded, which keeps both lists equally long. Files 0
            // and 2 become options 0 and 1, and fileNumbers_ {0, 2} leads each back to its own
            // file.
            fileNumbers_.push_back(n);
        } catch (const std::exception& e) {
            // Never written back either: the editor would replace the author's file with its guess.
            engine::Log::error("CheckpointEditor: route file {} is not loaded and will not be saved: {}", path, e.what());
        }
    }
    _checkpointMarkers.assign(_checkpoints->size(), {});
    for (size_t o = 0; o < _checkpoints->size(); ++o) {
        for (const KiCheckpoint& c : (*_checkpoints)[o]) _checkpointMarkers[o].push_back(CreateMarker(c, o).ref());
        NameMarkers(o);
    }
    loaded_ = true;
}

// The marker takes over the checkpoint's flags and jump, because UpdateCheckpointsFromMarkers
// later copies them back from it. The caller stores the reference at the checkpoint's place.
engine::SceneObject& CheckpointEditor::CreateMarker(const KiCheckpoint& checkpoint, size_t option) {
    engine::SceneObject& sphere = engine().createObject("CheckpointMarker");
    sphere.transform().setPosition(checkpoint.position);
    auto& marker = sphere.addComponent<CheckpointMarker>();
    marker.markerGO = sphere.ref();
    marker.possibleRecoverCheckpoint = checkpoint.possibleRecoverCheckpoint;
    marker.decisionCheckpoint = checkpoint.decisionCheckpoint;
    marker.conditionalCheckpoint = checkpoint.conditionCheckpoint;
    marker.startAndTargetCheckpoint = checkpoint.startAndTargetCheckpoint;
    marker.optionOfConditionAlternative = checkpoint.conditionAlternativeCheckpoint.Item1;
    marker.cpOfConditionAlternative = checkpoint.conditionAlternativeCheckpoint.Item2;
    marker.index = checkpoint.index;
    if (displayOnlyOneOption && static_cast<int32_t>(option) != displayOnlyOptionX) sphere.setActive(false);
    return sphere;
}

// Names carry the place in the list, so an insertion calls for a new run: after one before index
// 2, the former _2 is called _3.
void CheckpointEditor::NameMarkers(size_t option) {
    for (size_t i = 0; i < _checkpointMarkers[option].size(); ++i)
        if (engine::SceneObject* o = engine().resolve(_checkpointMarkers[option][i]))
            o->setName("CheckpointMarker_" + std::to_string(option) + "_" + std::to_string(i));
}

void CheckpointEditor::DestroyMarkers() {
    for (const auto& option : _checkpointMarkers)
        for (const engine::ObjectRef& ref : option)
            if (engine::SceneObject* o = engine().resolve(ref)) o->destroy();
    _checkpointMarkers.clear();
}

// The markers decide: a position, flag or jump changed only in the checkpoint is overwritten here
// on the next frame. The normal is derived anew from the marker positions.
void CheckpointEditor::UpdateCheckpointsFromMarkers() {
    for (size_t o = 0; o < _checkpoints->size() && o < _checkpointMarkers.size(); ++o) {
        RouteOption& option = (*_checkpoints)[o];
        const size_t n = std::min(option.size(), _checkpointMarkers[o].size());
        for (size_t i = 0; i < n; ++i) {
            CheckpointMarker* marker = Marker(o, i);
            // The last checkpoint takes the first as its next one: with n = 5, index 4 leads to 0.
            CheckpointMarker* next = Marker(o, (i + 1) % n);
            // With either marker gone, the checkpoint keeps its last values.
            if (marker == nullptr || next == nullptr) continue;
            KiCheckpoint& c = option[i];
            c.position = marker->object().transform().position();
            c.possibleRecoverCheckpoint = marker->possibleRecoverCheckpoint;
            c.decisionCheckpoint = marker->decisionCheckpoint;
            c.conditionCheckpoint = marker->conditionalCheckpoint;
            c.startAndTargetCheckpoint = marker->startAndTargetCheckpoint;
            c.conditionAlternativeCheckpoint =
                Pair<int32_t, int32_t>(marker->optionOfConditionAlternative, marker->cpOfConditionAlternative);
            // Reads the next position from its marker, since the next checkpoint may still hold
            // the position of the frame before.
            const glm::vec3 toNext = next->object().transform().position() - c.position;
            const float length = glm::length(toNext);
            // Two markers at one place give no direction, so the normal becomes zero instead of a
            // division by almost nothing.
            c.normal = length > 1e-5f ? toNext / length : glm::vec3(0.0f);
            c.UpdateOrtogonalLine();
        }
    }
}

// Keeps checkpoints, markers, indices and jump targets in step. The caller must give bounds that
// lie within the list, because beforeIndex goes into the iterators with no further check.
bool CheckpointEditor::InsertCheckpoint(int32_t option, int32_t beforeIndex, const glm::vec3& position,
                                        int32_t minIndex, int32_t maxIndex) {
    if (option < 0 || static_cast<size_t>(option) >= _checkpoints->size()) {
        engine::Log::warning("CheckpointEditor: no option {} to insert into ({} loaded); ignored", option,
                             _checkpoints->size());
        return false;
    }
    if (beforeIndex < minIndex || beforeIndex > maxIndex) {
        engine::Log::warning("CheckpointEditor: cannot insert before index {} of option {} (only {} to {}); ignored",
                             beforeIndex, option, minIndex, maxIndex);
        return false;
    }
    RouteOption& list = (*_checkpoints)[static_cast<size_t>(option)];
    // The zero normal lasts until the next frame, when UpdateCheckpointsFromMarkers derives it.
    KiCheckpoint added(position, glm::vec3(0.0f), false, true, false, false, beforeIndex);
    list.insert(list.begin() + beforeIndex, added);
    auto& markers = _checkpointMarkers[static_cast<size_t>(option)];
    markers.insert(markers.begin() + beforeIndex, CreateMarker(added, static_cast<size_t>(option)).ref());
    // Indices must equal the place in the list, so those behind the new checkpoint move up by one,
    // in the checkpoint and its marker alike.
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].index = static_cast<int32_t>(i);
        if (CheckpointMarker* m = Marker(static_cast<size_t>(option), i)) m->index = static_cast<int32_t>(i);
    }
    NameMarkers(static_cast<size_t>(option));
    // Jumps into the shifted part of the option keep pointing at the same checkpoint.
    for (size_t o = 0; o < _checkpoints->size(); ++o) {
        for (size_t i = 0; i < (*_checkpoints)[o].size(); ++i) {
            KiCheckpoint& c = (*_checkpoints)[o][i];
            const bool isNew = static_cast<int32_t>(o) == option && static_cast<int32_t>(i) == beforeIndex;
            if (isNew) continue;
            // After an insertion before index 3 of option 1, a jump to (1, 5) becomes (1, 6),
            // while (1, 2) and (0, 5) stay.
            if (c.conditionAlternativeCheckpoint.Item1 == option && c.conditionAlternativeCheckpoint.Item2 >= beforeIndex)
                ++c.conditionAlternativeCheckpoint.Item2;
            // The marker needs the same shift, or the next copy from the markers would bring the
            // old target back.
            CheckpointMarker* m = Marker(o, i);
            if (m && m->optionOfConditionAlternative == option && m->cpOfConditionAlternative >= beforeIndex)
                ++m->cpOfConditionAlternative;
        }
    }
    engine::Log::info("CheckpointEditor: inserted a checkpoint into option {} before index {}", option, beforeIndex);
    return true;
}

void CheckpointEditor::HandleInsertion() {
    if (!insert) return;
    // Cleared before anything can fail, so one request gives one attempt even when it is refused.
    insert = false;
    if (insertOption < 0 || static_cast<size_t>(insertOption) >= _checkpoints->size()) {
        // Called just for its warning: the option check refuses first, and the bounds 1 to 0 are
        // not reached.
        InsertCheckpoint(insertOption, insertBeforeIndex, glm::vec3(0.0f), 1, 0);
        return;
    }
    const RouteOption& list = (*_checkpoints)[static_cast<size_t>(insertOption)];
    const int32_t size = static_cast<int32_t>(list.size());
    const int32_t i = insertBeforeIndex;
    // A new checkpoint needs a neighbour on both sides: 5 checkpoints allow 1 to 4, and a list of
    // fewer than two allows none.
    if (i < 1 || i > size - 1) {
        InsertCheckpoint(insertOption, i, glm::vec3(0.0f), 1, size - 1);
        return;
    }
    // Relies on the check above, as i - 1 and i must both exist.
    const glm::vec3 middle = (list[static_cast<size_t>(i - 1)].position + list[static_cast<size_t>(i)].position) * 0.5f;
    InsertCheckpoint(insertOption, i, middle, 1, size - 1);
}

// Overwrites existing files and creates none. One failed option makes the result false but does
// not stop the others; with no option loaded the result is true.
bool CheckpointEditor::SaveAll() {
    bool allWritten = true;
    for (size_t o = 0; o < _checkpoints->size() && o < fileNumbers_.size(); ++o) {
        const std::string path = FilePath(fileNumbers_[o]);
        // Resource paths carry no extension, while the file on disk ends in .json.
        const std::filesystem::path file = engine::Resources::root() / (path + ".json");
        if (!std::filesystem::exists(file)) {
            engine::Log::error("The file {} doesnt exist. Can't Save", path);
            allWritten = false;
            continue;
        }
        try {
            CheckpointWriterReader::SaveCheckpoints(file, (*_checkpoints)[o]);
        } catch (const std::exception& e) {
            // The atomic write leaves the old file whole; the other options are still saved.
            engine::Log::error("CheckpointEditor: could not save {}: {}", path, e.what());
            allWritten = false;
        }
    }
    if (allWritten) engine::Log::info("Saved Checkpoints");
    return allWritten;
}

engine::Task CheckpointEditor::Autosave() {
    for (;;) {
        // The wait comes first, so nothing is written right after loading. The switch is read
        // after each wait and can be changed without restarting the task.
        co_await engine::waitSeconds(static_cast<float>(kAutosaveInterval_s));
        if (autosave) SaveAll();
    }
}

void CheckpointEditor::DrawDebug() const {
    if (!engine::DebugDraw::enabled()) return;
    for (size_t o = 0; o < _checkpoints->size(); ++o) {
        if (displayOnlyOneOption && static_cast<int32_t>(o) != displayOnlyOptionX) continue;
        const RouteOption& list = (*_checkpoints)[o];
        for (size_t i = 0; i < list.size(); ++i) {
            const KiCheckpoint& c = list[i];
            const KiCheckpoint& next = list[(i + 1) % list.size()];
            engine::DebugDraw::wireSphere(c.position, kMarkerRadius_m, kMarker);
            // Leaves out the segment from the last checkpoint back to the first, which the white
            // line below does draw. Red marks a height step above hightDifference.
            if (drawCheckpoints && i + 1 < list.size())
                engine::DebugDraw::line(c.position, next.position,
                                        std::abs(c.position.y - next.position.y) > hightDifference ? kRed : kGreen);
            if (drawCheckpointLines) {
                engine::DebugDraw::line(c.position, next.position, kWhite);
                if (i + 1 < list.size()) c.DrawCheckpointLines();
            }
            // The flag spheres share centre and radius, so with several kinds switched on they
            // coincide.
            const auto flagSphere = [&](bool on) {
                engine::DebugDraw::wireSphere(c.position, kFlagSphereRadius_m, on ? kGreen : kRed);
            };
            if (drawRecoveryCheckpoints) flagSphere(c.possibleRecoverCheckpoint);
            if (drawDecisionCheckpoints) flagSphere(c.decisionCheckpoint);
            if (drawStartAndTargetCheckpoint) flagSphere(c.startAndTargetCheckpoint);
            if (drawConditionalCheckpoints) {
                // Inverted against the other flags: red marks a conditional checkpoint.
                flagSphere(!c.conditionCheckpoint);
                const int32_t ao = c.conditionAlternativeCheckpoint.Item1, ai = c.conditionAlternativeCheckpoint.Item2;
                // Jump targets can be edited freely on the markers, so both numbers are checked
                // before they index the lists; the test for negatives must precede the cast to
                // size_t.
                if (c.conditionCheckpoint && ao >= 0 && static_cast<size_t>(ao) < _checkpoints->size() && ai >= 0 &&
                    static_cast<size_t>(ai) < (*_checkpoints)[static_cast<size_t>(ao)].size())
                    engine::DebugDraw::line(c.position, (*_checkpoints)[static_cast<size_t>(ao)][static_cast<size_t>(ai)].position,
                                            kGreen);
            }
        }
    }
}

void CheckpointEditor::onStart() {
    LoadRoutes();
    startTask(Autosave());
}

void CheckpointEditor::onFrame() {
    // Comes first so that an insertion takes its midpoint from this frame's marker positions and
    // the drawing shows both.
    UpdateCheckpointsFromMarkers();
    HandleInsertion();
    DrawDebug();
}

// Does not save: edits since the last SaveAll are lost.
void CheckpointEditor::onDestroy() { DestroyMarkers(); }
