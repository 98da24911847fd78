// The scene "Debug-Race-UI": the debug overlay laid over a race scene.
#pragma once

namespace testbench {
void registerDebugRaceUiScene();
}
