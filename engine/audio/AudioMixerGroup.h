// One group of a mixer: a node in the group tree ("Master/CarSounds/Player") with its own volume
// (dB) and pitch factor. A source routed into a group is heard at the product of the gains and
// pitches from the group up to Master.
#pragma once

#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer& mixer, AudioMixerGroup* parent, std::string name, float volumeDb, float pitch);
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return name_; }
    // The names from Master down to this group, '/'-separated.
    const std::string& path() const { return path_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& mixer() const { return mixer_; }

    float volumeDb() const { return volumeDb_; }
    // Clamped to -80..20 dB; NaN is ignored.
    void setVolumeDb(float decibels);
    float pitch() const { return pitch_; }
    // Clamped to 0.01..10; NaN is ignored.
    void setPitch(float factor);

    // Linear gain of this group times that of every group above it; 0 when any of them is at -80 dB.
    float effectiveGain() const;
    float effectivePitch() const;

private:
    AudioMixer& mixer_;
    AudioMixerGroup* parent_;
    std::string name_;
    std::string path_;
    float volumeDb_;
    float gain_;  // of volumeDb_ alone, kept as the volume is set: every playing source asks every frame
    float pitch_;
};

}  // namespace engine
