/*
 * Holds one group's level and multiplies it with those of its ancestors on request. Nothing
 * combined is stored, so a change to a parent is heard by its children at the next query.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Decibels.h"

namespace engine {
namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;
}  // namespace

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, AudioMixerGroup* parent, std::string name, float volumeDb,
                                 float pitch)
    : mixer_(mixer), parent_(parent), name_(std::move(name)), volumeDb_(0.0f), gain_(decibelsToGain(0.0f)), pitch_(1.0f) {
    // The parent's path is already complete, as parents are built before their children.
    path_ = parent_ ? parent_->path() + "/" + name_ : name_;
    setVolumeDb(volumeDb);
    setPitch(pitch);
}

void AudioMixerGroup::setVolumeDb(float decibels) {
    // std::clamp would let NaN through, so it is stopped first.
    if (std::isnan(decibels)) return;
    volumeDb_ = std::clamp(decibels, kSilenceDecibels, kMaxMixerDecibels);
    gain_ = decibelsToGain(volumeDb_);
}

void AudioMixerGroup::setPitch(float factor) {
    if (std::isnan(factor)) return;
    pitch_ = std::clamp(factor, kMinPitch, kMaxPitch);
}

float AudioMixerGroup::effectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= g->gain_;
    return gain;
}

// A factor of 2 under a parent at 0.5 gives 1.
float AudioMixerGroup::effectivePitch() const {
    float pitch = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) pitch *= g->pitch_;
    return pitch;
}

}  // namespace engine
