// The scene builder's part in the rule-based test driver's route: collecting its checkpoints from
// the direction elements and passing its car's reports to the race.
#include <charconv>
#include <string>
#include <vector>

#include "core/MapController.h"
#include "core/Race.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "prototypes/KI_Checkpoint.h"

namespace {

// There is always one more part than there are separators, and empty parts are kept: "a__b" gives
// "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The whole text must be a non-negative int32: "12" passes, while "", "+1", "1x", "-1" and a
// number too large fail. For "1x" or "-1" the number is already written to out, so use out only
// after true.
bool toInt(const std::string& text, int32_t& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size() && out >= 0;
}

}  // namespace

// Without a current race the report is dropped.
void MapController::KIVehicleInCheckpoint(Test_KI& vehicle, int32_t checkpointIndex) {
    if (Race* race = CurrentRace()) race->KIVehicleInKICheckpoint(vehicle, checkpointIndex);
}

Race::KICheckpointTable MapController::CollectKICheckpoints() {
    Race::KICheckpointTable table;
    for (engine::SceneObject* object : engine::Engine::current().findAllWithTag(KI_Checkpoint::kTag)) {
        // "KI_Checkpoint_3_1" splits into "KI", "Checkpoint", "3" and "1", hence the four parts;
        // the first two are not compared with anything.
        const std::vector<std::string> parts = split(object->name(), '_');
        int32_t index = -1, option = -1;
        auto* checkpoint = object->getComponent<KI_Checkpoint>();
        if (parts.size() != 4 || !toInt(parts[2], index) || !toInt(parts[3], option) || checkpoint == nullptr) {
            engine::Log::warning("MapController: route checkpoint \"{}\" is not KI_Checkpoint_<index>_<option>; skipped",
                                 object->name());
            continue;
        }
        // The last child becomes the target below. This test comes before table[index], which
        // would otherwise add an empty entry for a skipped object.
        if (object->childCount() == 0) {
            engine::Log::warning("MapController: route checkpoint \"{}\" has no target child; skipped", object->name());
            continue;
        }
        auto& list = table[index];
        // A slot counts as taken only while its reference still gives a component, so gaps left by
        // the resize below can be filled later.
        if (static_cast<size_t>(option) < list.size() && list[static_cast<size_t>(option)].get() != nullptr) {
            engine::Log::warning("MapController: route checkpoint \"{}\" repeats index {} option {}; the first stays",
                                 object->name(), index, option);
            continue;
        }
        // Objects may come in any order: option 1 before option 0 makes a list of two whose slot 0
        // waits to be filled.
        if (list.size() <= static_cast<size_t>(option)) list.resize(static_cast<size_t>(option) + 1);
        checkpoint->SetIndex(index);
        checkpoint->SetOption(option);
        checkpoint->SetTarget(object->child(object->childCount() - 1));
        list[static_cast<size_t>(option)] = engine::ComponentRef<KI_Checkpoint>(checkpoint);
    }
    return table;
}
