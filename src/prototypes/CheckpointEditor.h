// The opponent route editor: loads every route option of a track and direction, stands a marker on
// each checkpoint, keeps each checkpoint on its marker (position, flags, alternative, and the normal
// toward the next marker) every frame, inserts checkpoints on request, and writes every option back
// to its route file every 5 s of game time. Files are written under the assets root in use; an
// option whose file is missing or does not parse is never written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "opponents/RouteOptions.h"

class CheckpointMarker;

class CheckpointEditor : public engine::Component {
public:
    static constexpr double kAutosaveInterval_s = 5.0;  // game time
    static constexpr float kMarkerRadius_m = 1.0f;
    static constexpr float kFlagSphereRadius_m = 2.0f;

    AvailableMaps map = AvailableMaps::Hills;
    RaceDirection direction = RaceDirection::NORMAL;
    float hightDifference = 5.0f;  // metres between neighbouring markers above which their line is red
    // Index for index in step with `_checkpoints`.
    std::vector<std::vector<engine::ObjectRef>> _checkpointMarkers;
    // Shared with whoever drives the routes while they are edited (the route test spawner).
    std::shared_ptr<RouteOptions> _checkpoints = std::make_shared<RouteOptions>();
    bool drawCheckpoints = true;
    bool drawCheckpointLines = true;
    bool drawRecoveryCheckpoints = false;
    bool drawDecisionCheckpoints = false;
    bool drawStartAndTargetCheckpoint = false;
    bool drawConditionalCheckpoints = false;
    bool autosave = true;
    int32_t insertOption = 0;
    int32_t insertBeforeIndex = 0;
    bool insert = false;
    bool displayOnlyOneOption = false;
    int32_t displayOnlyOptionX = 0;

    bool HasLoaded() const { return loaded_; }
    // The route file number each loaded option came from (missing numbers are skipped on load).
    const std::vector<int>& FileNumbers() const { return fileNumbers_; }
    CheckpointMarker* Marker(size_t option, size_t index) const;

    // Loads the options and stands their markers (any earlier markers go).
    void LoadRoutes();
    // The per-frame pass: every checkpoint takes its marker's pose, flags and alternative, and the
    // normal toward the next marker.
    void UpdateCheckpointsFromMarkers();
    // Inserts a recoverable checkpoint at `position` into `option` before `beforeIndex`, renumbers
    // the option and moves the alternatives that named a shifted checkpoint; false (with a warning)
    // for a missing option or an index outside minIndex..maxIndex.
    bool InsertCheckpoint(int32_t option, int32_t beforeIndex, const glm::vec3& position, int32_t minIndex,
                          int32_t maxIndex);
    // One autosave pass; true when every option was written. Each failure is logged by its file.
    bool SaveAll();
    void DrawDebug() const;

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

protected:
    // This editor inserts when `insert` is set, between the two checkpoints around the index.
    virtual void HandleInsertion();
    std::string FilePath(int fileNumber) const;

private:
    engine::Task Autosave();
    void DestroyMarkers();
    engine::SceneObject& CreateMarker(const KiCheckpoint& checkpoint, size_t option);
    void NameMarkers(size_t option);

    std::vector<int> fileNumbers_;
    bool loaded_ = false;
};
