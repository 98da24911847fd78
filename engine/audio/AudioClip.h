// A sound clip in memory: 16-bit PCM frames, mono or stereo, at its own sample rate.
// Clips come from WAV files under the assets folder ("Audio/Effects/Boost/Boost") and are shared
// by every source that plays them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `samples` holds `channels` interleaved values per frame. Throws std::invalid_argument for
    // 0 or more than 2 channels, a sample rate of 0, or a sample count that is not whole frames.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    size_t frameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }

    // The same sound back to front, for sources with a negative pitch. Made on first use and kept,
    // so every backwards source shares one copy.
    std::shared_ptr<const AudioClip> reversed() const;

    // The clip of a resource path (without extension), from "<path>.wav" below Resources::root().
    // Loaded once and kept; throws ResourceError naming the path when it is missing or malformed.
    static std::shared_ptr<const AudioClip> load(std::string_view resourcePath);
    static void clearCache();

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<int16_t> samples_;
    mutable std::shared_ptr<const AudioClip> reversed_;
};

}  // namespace engine
