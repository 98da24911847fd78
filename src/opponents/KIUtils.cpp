/*
 * Finds and checks the route files of a track, answers index questions about the loaded routes and
 * picks the driving policy. LoadKiCheckpoints reads the files and passes them with their paths to
 * CheckOptions, which returns the list the look-ups work on. Option and checkpoint numbers are
 * positions in that list, not the numbers in the file names. The policy functions turn a track and
 * direction into a slot name and leave reading and checking to KiBrains. Nothing is kept between
 * calls.
 */
#include "opponents/KIUtils.h"

#include <glm/geometric.hpp>

#include "core/MapDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ml/PolicyModel.h"
#include "opponents/CheckpointWriterReader.h"
#include "opponents/KiBrains.h"

std::string KIUtils::CreateCheckpointFilePath(AvailableMaps map, int direction, int option) {
    return "ML-KI/Checkpoints/checkpoints_" + MapDatabase::GetMapInformation(map).mapInternalName + "_direction" +
           std::to_string(direction) + "_option" + std::to_string(option) + "_json";
}

RouteOptions KIUtils::LoadKiCheckpoints(AvailableMaps map, int direction) {
    std::vector<std::pair<std::string, RouteOption>> read;
    for (int option = 0; option < kMaxOptions; ++option) {
        const std::string path = CreateCheckpointFilePath(map, direction, option);
        // The text is fetched only to learn whether the file exists. A gap in the numbering is no
        // error, and the loop goes on to the later options.
        if (!engine::Resources::tryLoadText(path)) {
            engine::Log::info("Resource: {} doesnt exist", path);
            continue;
        }
        try {
            // The path travels with the option as its label in later errors. An exception from the
            // reader costs this option only.
            read.emplace_back(path, CheckpointWriterReader::ReadCheckpoints(path));
        } catch (const std::exception& e) {
            engine::Log::error("{}; the option is skipped", e.what());
        }
    }
    return CheckOptions(std::move(read));
}

// Works in two passes because dropping a short option shifts the ones after it. If the files of
// options 0 and 2 remain, they are numbers 0 and 1: a jump to (1, 0) then leads into the second
// file, while a jump to (2, 0) loses its condition.
RouteOptions KIUtils::CheckOptions(std::vector<std::pair<std::string, RouteOption>> named) {
    std::vector<std::string> names;
    RouteOptions options;
    for (auto& [name, option] : named) {
        if (option.size() < kMinCheckpointsPerOption) {
            engine::Log::error("route file {}: {} checkpoints, an option needs at least {}; the option is skipped", name,
                               option.size(), kMinCheckpointsPerOption);
            continue;
        }
        // Names and options grow together, so names[o] belongs to options[o] in the second pass.
        names.push_back(name);
        options.push_back(std::move(option));
    }
    // Jumps refer to the options as loaded, so they can be checked only now.
    for (size_t o = 0; o < options.size(); ++o)
        for (KiCheckpoint& c : options[o]) {
            if (!c.conditionCheckpoint) continue;
            const auto [toOption, toCheckpoint] = std::pair(c.conditionAlternativeCheckpoint.Item1,
                                                            c.conditionAlternativeCheckpoint.Item2);
            // The sign tests stand before the casts, since a negative number would turn into a
            // huge size_t. The option number is checked before it is used to index the list.
            const bool fits = toOption >= 0 && static_cast<size_t>(toOption) < options.size() && toCheckpoint >= 0 &&
                              static_cast<size_t>(toCheckpoint) < options[static_cast<size_t>(toOption)].size();
            if (fits) continue;
            engine::Log::error("route file {}: checkpoint {} jumps to ({}, {}), outside the {} loaded options; its "
                               "condition is skipped",
                               names[o], c.index, toOption, toCheckpoint, options.size());
            // The checkpoint itself stays as an ordinary point of the route, so the indices of the
            // others do not move.
            c.conditionCheckpoint = false;
        }
    return options;
}

int KIUtils::FindStartCheckpointIndex(const RouteOption& option) {
    for (size_t i = 0; i < option.size(); ++i)
        if (option[i].startAndTargetCheckpoint) return static_cast<int>(i);
    engine::Log::error("No start/target checkpoint is defined for this option. Returning 0....");
    // 0 can also be a genuine result, so a caller cannot tell the fallback apart; for an empty
    // option it is not a valid index.
    return 0;
}

int KIUtils::GetNextCheckpointIndex(const RouteOption& option, int currentIndex) {
    const int next = currentIndex + 1;
    // Wraps from the last checkpoint to the first: with 5 checkpoints 3 gives 4 and 4 gives 0.
    // Only the exact size wraps, so currentIndex must already lie within the option.
    return next == static_cast<int>(option.size()) ? 0 : next;
}

std::pair<int, int> KIUtils::FindClosestRespawnableCheckpoint(const glm::vec3& position, const RouteOptions& options) {
    std::pair<int, int> best{-1, -1};
    float bestDistance = 0.0f;
    for (size_t o = 0; o < options.size(); ++o)
        for (size_t i = 0; i < options[o].size(); ++i) {
            const KiCheckpoint& c = options[o][i];
            if (!c.possibleRecoverCheckpoint) continue;
            const float d = glm::distance(position, c.position);
            // A negative option marks that nothing has been found yet, so the first candidate is
            // taken whatever its distance. The strict comparison then keeps the earlier one on a
            // tie.
            if (best.first < 0 || d < bestDistance) {
                best = {static_cast<int>(o), static_cast<int>(i)};
                bestDistance = d;
            }
        }
    return best;
}

// Three tracks share model 005; Port in direction 1 gives "MainKiMap007Dir1". A direction other
// than 0 or 1 gives MainKiMap005Dir0 on every track. Each possible result is one of
// KiBrains::kSlots, so PathOf finds it.
std::string KIUtils::MainKiBrainSlot(AvailableMaps map, int direction) {
    std::string model;
    switch (map) {
        case AvailableMaps::Hills:
        case AvailableMaps::BrisasCircuit:
        case AvailableMaps::PellusCircuit: model = "005"; break;
        case AvailableMaps::Desert: model = "006"; break;
        case AvailableMaps::Port: model = "007"; break;
        default: engine::Log::error("Using Default Brain"); return "MainKiMap005Dir0";
    }
    if (direction != 0 && direction != 1) return "MainKiMap005Dir0";
    return "MainKiMap" + model + "Dir" + std::to_string(direction);
}

std::shared_ptr<const engine::PolicyModel> KIUtils::GetMainKiBrain(AvailableMaps map, int direction) {
    const std::string slot = MainKiBrainSlot(map, direction);
    // The table is read again on each call. PathOf returns a reference into it, so brains has to
    // live until LoadPolicy is done with the path.
    const KiBrains brains = KiBrains::Load();
    return KiBrains::LoadPolicy(slot, brains.PathOf(slot));
}

std::shared_ptr<const engine::PolicyModel> KIUtils::GetLostKiBrain() {
    const KiBrains brains = KiBrains::Load();
    return KiBrains::LoadPolicy("lostKIBrain", brains.PathOf("lostKIBrain"));
}
