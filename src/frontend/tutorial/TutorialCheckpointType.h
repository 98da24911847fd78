// The six pages of the tutorial, each shown when the car crosses its trigger (the first when the
// intro ends).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class TutorialCheckpointType : int32_t { ACCELERATION = 0, BREAKING = 1, STEERING = 2, ITEM = 3, DRIFT = 4, FINISH = 5 };

// The type of a template's name for it ("BREAKING"); none for any other text.
std::optional<TutorialCheckpointType> tutorialCheckpointTypeFromName(std::string_view name);
