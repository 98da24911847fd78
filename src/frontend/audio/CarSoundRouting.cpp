/*
 * Gives the car sound components their mixer group, their clips and a 3D source set up in one
 * common way. Failed loads are logged and come back as null instead of throwing, so a missing
 * asset costs the sound and not the race. Callers usually load the clip first and add a source
 * only if there is one.
 */
#include "frontend/audio/CarSoundRouting.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace CarSoundRouting {

const char* GroupNameFor(RaceParticipant::Purpose purpose) {
    switch (purpose) {
        case RaceParticipant::Purpose::PLAYER_TESTDRIVE:
        case RaceParticipant::Purpose::PLAYER_SINGLE:
        case RaceParticipant::Purpose::PLAYER_MULTI:
            return kPlayerGroup;
        // New purposes land in the enemies' group unless they are listed above.
        default:
            return kEnemiesGroup;
    }
}

std::shared_ptr<engine::AudioMixerGroup> FindGroup(std::string_view name) {
    try {
        const auto groups = engine::AudioMixer::load(kMixerPath)->findMatchingGroups(name);
        if (!groups.empty()) return groups.front();
    } catch (const std::exception& e) {
        engine::Log::error("{}", e.what());
    }
    // Reached both when no group matches and after a failed load, so a load failure logs two
    // lines: its own message and this one.
    engine::Log::error("Audio Mixer not found");
    return nullptr;
}

std::shared_ptr<const engine::AudioClip> LoadClip(std::string_view resourcePath) {
    try {
        return engine::AudioClip::load(resourcePath);
    } catch (const std::exception& e) {
        // Training runs cars on several threads; the set of reported paths is shared.
        static std::mutex mutex;
        static std::set<std::string, std::less<>> reported;
        const std::lock_guard lock(mutex);
        // emplace reports true only for a path not seen before, so twenty cars lacking the same
        // clip log one line. The lock covers the lookup and the insertion together.
        if (reported.emplace(resourcePath).second) engine::Log::error("Car sound left silent: {}", e.what());
        return nullptr;
    }
}

// Does not start playback; pitch and play are left to the caller.
engine::AudioSource& AddSource(engine::SceneObject& object, std::shared_ptr<const engine::AudioClip> clip, float volume,
                               bool loop, float minDistance, float maxDistance,
                               std::shared_ptr<engine::AudioMixerGroup> group) {
    auto& source = object.addComponent<engine::AudioSource>();
    source.setClip(std::move(clip));
    source.setVolume(volume);
    source.setLoop(loop);
    // Only a starting value: EngineAudio sets its own doppler level on its loops every frame.
    source.setDopplerLevel(0.0f);
    source.setSpatialBlend(1.0f);
    source.setMaxDistance(maxDistance);
    source.setMinDistance(minDistance);
    source.setOutputGroup(std::move(group));
    return source;
}

}  // namespace CarSoundRouting
