// The "Pause-Menu" scene the race controller loads while paused. Until the front end registers
// the real pause menu, an empty scene stands in so that pausing works headless and in tests.
#pragma once

// Registers the empty stand-in unless a "Pause-Menu" scene is already registered.
void registerPauseMenuPlaceholder();
