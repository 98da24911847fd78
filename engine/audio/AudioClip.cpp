/*
 * Checks PCM samples once, at construction, so that the frame and length arithmetic can divide by
 * the channel count and sample rate. Loading resolves the path to a file, then looks it up in a
 * process-wide cache under a lock and reads the WAV only on a miss. Callers share immutable clips,
 * and a backwards copy is added to a clip when first asked for.
 */
#include "engine/audio/AudioClip.h"

#include <mutex>
#include <map>
#include <stdexcept>

#include "engine/audio/WavFile.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& clipCache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

// The checks read the members because the name and samples arguments are already moved from. The
// channel check must come before the modulo, which would otherwise divide by zero; 5 samples in
// stereo leave a remainder of 1 and are refused.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    if (channels_ < 1 || channels_ > 2)
        throw std::invalid_argument("audio clip " + name_ + ": " + std::to_string(channels_) + " channels (1 or 2 expected)");
    if (sampleRate_ <= 0) throw std::invalid_argument("audio clip " + name_ + ": sample rate must be positive");
    if (samples_.size() % static_cast<size_t>(channels_) != 0)
        throw std::invalid_argument("audio clip " + name_ + ": sample count is not a whole number of frames");
}

std::shared_ptr<const AudioClip> AudioClip::reversed() const {
    if (!reversed_) {
        std::vector<int16_t> backwards(samples_.size());
        const size_t frames = frameCount();
        const size_t ch = static_cast<size_t>(channels_);
        // Whole frames swap places; the channels inside a frame keep their order.
        for (size_t f = 0; f < frames; ++f)
            for (size_t c = 0; c < ch; ++c) backwards[f * ch + c] = samples_[(frames - 1 - f) * ch + c];
        // Stereo frames (1,2) (3,4) become (3,4) (1,2), so left and right stay on their sides.
        reversed_ = std::make_shared<const AudioClip>(name_ + " (reversed)", channels_, sampleRate_, std::move(backwards));
    }
    return reversed_;
}

std::shared_ptr<const AudioClip> AudioClip::load(std::string_view resourcePath) {
    // Keyed by the file, not the path, so a changed assets root cannot hand out a stale clip.
    const auto file = Resources::requireFile(resourcePath, {".wav"});
    static std::mutex mutex;  // worker threads (the trainer's worlds) load through the same cache
    const std::lock_guard lock(mutex);
    auto& cache = clipCache();
    const std::string key = file.string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // A read that throws leaves the cache as it was, so a later load tries the file again.
    auto clip = std::make_shared<const AudioClip>(WavFile::read(file, std::string(resourcePath)));
    cache.emplace(key, clip);
    return clip;
}

// Clips still held elsewhere stay alive; only the cache's own references go.
void AudioClip::clearCache() { clipCache().clear(); }

}  // namespace engine
