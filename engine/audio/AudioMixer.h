// A mixer asset: a tree of groups under Master and named parameters exposed to the game (a
// group's volume in dB or its pitch factor). Loaded by resource path from "<path>.json" and
// shared: every loader of "Audio/AudioMixer/Master" gets the same mixer, so a level set by one
// part of the game is heard on every source routed through it.
//
// File format:
//   {"name": "Master",
//    "groups": {"name": "Master", "children": [
//        {"name": "CarSounds", "volumeDb": 0, "pitch": 1,
//         "exposeVolume": "VolumeCarSounds", "exposePitch": "PitchShiftCarSounds",
//         "children": [{"name": "Player"}, {"name": "Enemies"}]}]}}
// Unknown keys, duplicate sibling names and duplicate parameter names are errors.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    enum class ParameterKind { VolumeDb, Pitch };

    // Throws ResourceError naming the path when the asset is missing or malformed.
    static std::shared_ptr<AudioMixer> load(std::string_view resourcePath);
    // `context` names the source in errors.
    static std::shared_ptr<AudioMixer> fromJson(const nlohmann::ordered_json& json, const std::string& context);
    // Forgets loaded mixers; the next load starts again from the file's levels.
    static void clearCache();

    const std::string& name() const { return name_; }
    std::shared_ptr<AudioMixerGroup> masterGroup();
    // Groups whose path is `subPath` or ends in "/" + `subPath`, in tree order (depth first);
    // every group for an empty `subPath`. Each handle keeps the mixer alive.
    std::vector<std::shared_ptr<AudioMixerGroup>> findMatchingGroups(std::string_view subPath);

    // Exposed parameters. `setFloat` returns false and changes nothing for an unknown name or a
    // NaN value; values are clamped to the group's range (-80..20 dB, pitch 0.01..10).
    bool setFloat(std::string_view parameter, float value);
    bool getFloat(std::string_view parameter, float& value) const;
    // Back to the value the asset gave.
    bool clearFloat(std::string_view parameter);
    std::vector<std::string> exposedParameters() const;

    AudioMixer(std::string name, std::string context);  // use load or fromJson

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
        ParameterKind kind;
        float initial;
    };
    void readGroup(const nlohmann::ordered_json& json, AudioMixerGroup* parent);
    const Parameter* findParameter(std::string_view name) const;
    std::shared_ptr<AudioMixerGroup> handle(AudioMixerGroup& group);

    std::string name_;
    std::string context_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // tree order, Master first
    std::vector<Parameter> parameters_;
};

}  // namespace engine
