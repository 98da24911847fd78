// What the race controller asks of the process-wide audio controller (scene object
// "AudioController"): silence the cars while paused and give them their volume back.
#pragma once

class AudioControllerHooks {
public:
    static constexpr const char* kObjectName = "AudioController";

    virtual ~AudioControllerHooks() = default;
    virtual void MuteCarSounds() = 0;
    // level 0..1 of the maximum volume.
    virtual void SetCarSoundVolume(float level) = 0;
};
