// What the race controller asks of the screen effects on the scene object "Global Volume": the
// boost effect on and off.
#pragma once

class PostProcessingHooks {
public:
    static constexpr const char* kObjectName = "Global Volume";

    virtual ~PostProcessingHooks() = default;
    virtual void StartBoostEffect() = 0;
    virtual void StopBoostEffect() = 0;
};
