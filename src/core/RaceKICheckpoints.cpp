// The race's route checkpoints for the rule-based test driver: lookups by progress and option,
// and the rule when its car enters one.
#include "core/Race.h"
#include "engine/core/Engine.h"
#include "prototypes/KI_Checkpoint.h"
#include "prototypes/Test_KI.h"

namespace {

// Looks up with find, so asking for a missing key never adds one to the table. An unknown key, a
// negative option or an option past the end gives null. The table keeps ownership of the
// checkpoint returned.
KI_Checkpoint* entry(const Race::KICheckpointTable& table, int32_t key, int32_t option) {
    const auto it = table.find(key);
    if (it == table.end() || option < 0 || static_cast<size_t>(option) >= it->second.size()) return nullptr;
    return it->second[static_cast<size_t>(option)].get();
}

// The key after `key` in sorted order, 0 after the last one.
int32_t followingKey(const Race::KICheckpointTable& table, int32_t key) {
    const auto it = table.upper_bound(key);
    return it == table.end() ? 0 : it->first;
}

}  // namespace

// Progress is the key of the last checkpoint entered, -1 before the first. With keys 0, 1 and 2,
// progress -1 gives 0, 0 gives 1, and 2 wraps round to 0.
KI_Checkpoint* Race::GetNextCheckpoint(int32_t currentProgress, int32_t option) const {
    if (checkpointKISensors.empty()) return nullptr;
    const int32_t last = checkpointKISensors.rbegin()->first;
    const int32_t key = currentProgress == -1 || currentProgress == last ? 0 : followingKey(checkpointKISensors, currentProgress);
    return entry(checkpointKISensors, key, option);
}

// The checkpoint behind the car is the one at its current progress, so no step back is taken.
// Before the first checkpoint, -1 stands for the last one of the lap.
KI_Checkpoint* Race::GetPrevCheckpoint(int32_t currentProgress, int32_t option) const {
    if (checkpointKISensors.empty()) return nullptr;
    const int32_t last = checkpointKISensors.rbegin()->first;
    return entry(checkpointKISensors, currentProgress == -1 ? last : currentProgress, option);
}

bool Race::DoIHaveKICheckpointOptionCurrrently(int32_t currentProgress) const {
    const auto it = checkpointKISensors.find(currentProgress);
    return it != checkpointKISensors.end() && it->second.size() > 1;
}

// Entering a checkpoint counts only when it moves the car forward. With keys 0 to 5 and progress
// 2, checkpoints 1 and 2 are ignored, while 3 counts and so does 5, since skipping ahead is
// allowed.
void Race::KIVehicleInKICheckpoint(Test_KI& vehicle, int32_t foundCheckpoint) {
    if (checkpointKISensors.empty() || !checkpointKISensors.contains(foundCheckpoint)) return;
    const int32_t last = checkpointKISensors.rbegin()->first;
    int32_t following = 0;
    if (foundCheckpoint != 0) {
        // Repeats and checkpoints behind the car do not count.
        if (foundCheckpoint < vehicle.checkpointProgess + 1) return;
        following = foundCheckpoint == last ? 0 : followingKey(checkpointKISensors, foundCheckpoint);
    } else {
        // Key 0 starts a lap, so it counts only before the first checkpoint or after the last:
        // with last 5, progress 3 is refused and progress 5 accepted.
        if (vehicle.checkpointProgess >= 0 && vehicle.checkpointProgess < last) return;
        following = followingKey(checkpointKISensors, 0);
    }
    vehicle.checkpointProgess = foundCheckpoint;
    // Must come before a new option is chosen: the checkpoint just entered lies on the option the
    // car was following until now.
    KI_Checkpoint* here = entry(checkpointKISensors, foundCheckpoint, vehicle.nextCheckpointOption);
    vehicle.prevCheckpointOption = vehicle.nextCheckpointOption;
    auto& random = engine::Engine::current().random();
    if (here != nullptr && here->changeOptionAllowedHere) {
        const auto next = checkpointKISensors.find(following);
        const int count = next == checkpointKISensors.end() ? 0 : static_cast<int>(next->second.size());
        if (count > 1) {
            vehicle.nextCheckpointOption = random.range(0, count);
            // UpdateCurrentRaceProgress never switches a test driver's line itself, so the new
            // route has to be written to the participant here.
            if (vehicle.raceParticipant) vehicle.raceParticipant->currentBezierCurveOption = vehicle.nextCheckpointOption;
            vehicle.hasCheckpointOptions = true;
        } else {
            vehicle.nextCheckpointOption = 0;
            vehicle.hasCheckpointOptions = false;
        }
    } else {
        vehicle.hasCheckpointOptions = false;
    }
    // Drawn anew at each accepted checkpoint. These draws share the seeded generator with the
    // option choice, so reordering them changes how a seed plays out.
    vehicle.bias_checkpointPos = random.range(-1.0f, 1.0f);
    vehicle.bias_checkpointRot = random.range(-1.0f, 1.0f);
}
