// A protocol version two phones could compare before a linked race. Nothing sets it yet.
#pragma once

#include <cstdint>

class SoftwareCompatibility {
public:
    static inline int32_t Version = 0;

    static int32_t WhatsMyVersion() { return Version; }
    static bool IsMyVersionCompatibleTo(int32_t versionOfOtherDevice) { return Version == versionOfOtherDevice; }
};
