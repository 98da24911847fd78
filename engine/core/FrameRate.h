// The frame pacing the game asks of the platform: a target frame rate and the vertical-sync
// count. The windowed renderer reads them; headless runs ignore them.
#pragma once

namespace engine {

class FrameRate {
public:
    // Frames per second; -1 means the platform's default pacing.
    static void setTarget(int framesPerSecond);
    static int target();

    // Display refreshes per frame; 0 or less means vertical sync is off.
    static void setVSyncCount(int count);
    static int vSyncCount();
};

}  // namespace engine
