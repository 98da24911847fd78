#include "vehicles/PlayerControlSingle.h"

void PlayerControlSingle::FetchInput() {
    // Reading touch, tilt and keys into the input record arrives with the player's input handling.
}
