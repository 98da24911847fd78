// Small numeric helpers of the driving and sensor prototypes.
#pragma once

class Math {
public:
    // Maps value linearly from [from1, to1] onto [from2, to2]; not limited to the target range.
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
};
