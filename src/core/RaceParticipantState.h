// Where a participant stands in the life of a race. RaceParticipant names it RaceParticipant::State.
#pragma once

#include <cstdint>

enum class RaceParticipantState : int32_t {
    NONE = 0,
    IN_LOBBY = 1,
    READY_TO_LOAD_MAP = 2,
    LOADING_MAP = 3,
    READY_TO_START_COUNTDOWN = 4,
    IN_RACE = 5,
    IN_FINISH = 6,
};
