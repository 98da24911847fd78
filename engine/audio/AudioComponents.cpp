/*
 * Builds sound components from template properties, through factories registered by type name. A
 * source is fully configured before it is returned, and a missing property takes the default
 * written beside its key. Unknown rolloff names and unmatched groups throw with the bag's context.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

constexpr const char* kDefaultMixer = "Audio/AudioMixer/Master";

std::unique_ptr<Component> makeAudioSource(PropertyBag& p) {
    auto source = std::make_unique<AudioSource>();
    const std::string clip = p.getString("clip", "");
    if (!clip.empty()) source->setClip(AudioClip::load(clip));
    source->setVolume(p.getFloat("volume", 1.0f));
    source->setPitch(p.getFloat("pitch", 1.0f));
    source->setLoop(p.getBool("loop", false));
    source->setPlayOnAwake(p.getBool("playOnAwake", false));
    source->setSpatialBlend(p.getFloat("spatialBlend", 0.0f));
    // The minimum goes in first because each distance setter keeps the maximum at or above it: a
    // minimum of 600 with the default maximum of 500 ends as 600 for both.
    source->setMinDistance(p.getFloat("minDistance", 1.0f));
    source->setMaxDistance(p.getFloat("maxDistance", 500.0f));
    source->setDopplerLevel(p.getFloat("dopplerLevel", 1.0f));
    const std::string rolloff = p.getString("rolloff", "Logarithmic");
    if (rolloff == "Linear") source->setRolloffMode(AudioRolloffMode::Linear);
    else if (rolloff != "Logarithmic")
        throw ResourceError(p.context() + ": rolloff \"" + rolloff + "\" is neither Logarithmic nor Linear");
    const std::string mixer = p.getString("mixer", kDefaultMixer);
    const std::string group = p.getString("outputGroup", "");
    // The mixer asset is loaded only when a group is named.
    if (!group.empty()) {
        auto groups = AudioMixer::load(mixer)->findMatchingGroups(group);
        if (groups.empty()) throw ResourceError(p.context() + ": mixer \"" + mixer + "\" has no group \"" + group + "\"");
        // Several groups can match a short name; the first in tree order is taken.
        source->setOutputGroup(groups.front());
    }
    return source;
}

}  // namespace

void registerAudioComponents() {
    ComponentRegistry::add("AudioSource", makeAudioSource);
    ComponentRegistry::add("AudioListener", [](PropertyBag&) { return std::make_unique<AudioListener>(); });
}

}  // namespace engine
