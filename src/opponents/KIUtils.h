// Route look-ups shared by the opponent agent, its supervisor and the training agent, and the
// choice of the driving policy per track and direction.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "core/AvailableMaps.h"
#include "opponents/RouteOptions.h"

namespace engine {
class PolicyModel;
}

class KIUtils {
public:
    // Every option needs this many checkpoints for the agent's five look-ahead segments.
    static constexpr size_t kMinCheckpointsPerOption = 5;
    static constexpr int kMaxOptions = 5;

    // "ML-KI/Checkpoints/checkpoints_<internal name>_direction<d>_option<o>_json"; raises
    // CatalogueError for a track without a row.
    static std::string CreateCheckpointFilePath(AvailableMaps map, int direction, int option);
    // Options 0 to 4 that exist, loaded densely (without option 1, option 2's file becomes index 1).
    // An option that cannot be read or has fewer than 5 checkpoints is skipped with an error naming
    // its file; a condition checkpoint whose jump leads outside the loaded options loses its
    // condition, with an error. Empty when nothing usable is left: no opponent can be built then.
    static RouteOptions LoadKiCheckpoints(AvailableMaps map, int direction);
    // The same checks on options already read; `names` (one per option, may be empty) label errors.
    static RouteOptions CheckOptions(std::vector<std::pair<std::string, RouteOption>> named);

    // The first start-and-target checkpoint; 0 (with an error) when the option has none.
    static int FindStartCheckpointIndex(const RouteOption& option);
    static int GetNextCheckpointIndex(const RouteOption& option, int currentIndex);
    // (option, checkpoint) of the nearest recoverable checkpoint, the first found on a tie;
    // (-1, -1) when there is none.
    static std::pair<int, int> FindClosestRespawnableCheckpoint(const glm::vec3& position, const RouteOptions& options);

    // The policy slot of a track and direction ("MainKiMap005Dir0" ...); tracks without policies of
    // their own log "Using Default Brain" and use MainKiMap005Dir0.
    static std::string MainKiBrainSlot(AvailableMaps map, int direction);
    // The slot's policy from "ML-KI/Brains/KiBrains"; throws KiBrainError naming slot and file.
    static std::shared_ptr<const engine::PolicyModel> GetMainKiBrain(AvailableMaps map, int direction);
    static std::shared_ptr<const engine::PolicyModel> GetLostKiBrain();
};
