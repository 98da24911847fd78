/*
 * Brings both stored volumes into 0..1 after a read and logs a warning for a value it had to
 * change: 1.4 becomes 1.0, -0.2 becomes 0.0.
 */
#include "core/Settings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {

void clampVolume(float& volume, const char* field) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    if (clamped != volume) engine::Log::warning("storage: Settings.{} {} is outside 0..1, clamped", field, volume);
    volume = clamped;
}

}  // namespace

void Settings::validateAfterRead() {
    clampVolume(audioPercentageOfMaxVolume, "audioPercentageOfMaxVolume");
    clampVolume(musicPercentageOfMaxVolume, "musicPercentageOfMaxVolume");
}
