/*
 * Reads a mixer asset into a flat list of groups linked by parent pointers, plus a list of exposed
 * parameters that point at those groups. Loading goes through a process-wide cache, so callers
 * naming the same path change the same levels. Parsing is strict and throws at the first fault,
 * before the mixer reaches the cache or a caller. Groups are handed out as shared pointers that
 * own the whole mixer, which keeps the raw parent and parameter pointers valid.
 */
#include "engine/audio/AudioMixer.h"

#include <mutex>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The transparent std::less<> lets a string_view be looked up without building a string first.
std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>>& mixerCache() {
    static std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>> cache;
    return cache;
}

[[noreturn]] void fail(const std::string& context, const std::string& what) {
    throw ResourceError("audio mixer \"" + context + "\": " + what);
}

// Only an absent key gives the fallback; a key that is present but not a number, null included, is
// an error.
float numberOr(const Json& object, const char* key, float fallback, const std::string& context) {
    if (!object.contains(key)) return fallback;
    const Json& v = object.at(key);
    if (!v.is_number()) fail(context, std::string("\"") + key + "\" must be a number");
    return v.get<float>();
}

// An empty result can only mean that the key is absent, because an empty string in the file is
// refused. Callers rely on this when they test for empty().
std::string stringOr(const Json& object, const char* key, const std::string& context) {
    if (!object.contains(key)) return {};
    const Json& v = object.at(key);
    if (!v.is_string() || v.get<std::string>().empty()) fail(context, std::string("\"") + key + "\" must be a name");
    return v.get<std::string>();
}

}  // namespace

AudioMixer::AudioMixer(std::string name, std::string context) : name_(std::move(name)), context_(std::move(context)) {}

std::shared_ptr<AudioMixer> AudioMixer::load(std::string_view resourcePath) {
    static std::mutex mutex;  // worker threads (the trainer's worlds) load through the same cache
    const std::lock_guard lock(mutex);
    auto& cache = mixerCache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    auto mixer = fromJson(Resources::loadJson(resourcePath), std::string(resourcePath));
    cache.emplace(std::string(resourcePath), mixer);
    return mixer;
}

void AudioMixer::clearCache() { mixerCache().clear(); }

std::shared_ptr<AudioMixer> AudioMixer::fromJson(const Json& json, const std::string& context) {
    if (!json.is_object()) fail(context, "the asset must be a JSON object");
    for (const auto& [key, value] : json.items())
        if (key != "name" && key != "groups") fail(context, "unknown key \"" + key + "\"");
    if (!json.contains("groups")) fail(context, "no \"groups\" tree");
    std::string name = stringOr(json, "name", context);
    // "Audio/AudioMixer/Master" gives "Master". Without a slash, rfind returns npos, and adding 1
    // wraps it to 0, so the whole context becomes the name.
    if (name.empty()) name = context.substr(context.rfind('/') + 1);
    // The mixer needs its final address before any group is read, as each group keeps a reference
    // to it.
    auto mixer = std::make_shared<AudioMixer>(std::move(name), context);
    mixer->readGroup(json.at("groups"), nullptr);
    return mixer;
}

// Adds the group before descending into its children, which yields the depth-first order with the
// root at the front.
void AudioMixer::readGroup(const Json& json, AudioMixerGroup* parent) {
    if (!json.is_object()) fail(context_, "a group must be a JSON object");
    static const std::set<std::string> known = {"name", "volumeDb", "pitch", "exposeVolume", "exposePitch", "children"};
    for (const auto& [key, value] : json.items())
        if (!known.count(key)) fail(context_, "unknown group key \"" + key + "\"");
    const std::string name = stringOr(json, "name", context_);
    if (name.empty()) fail(context_, "a group has no name");
    // The slash separates names in a group's path, so one inside a name would make path matching
    // ambiguous.
    if (name.find('/') != std::string::npos) fail(context_, "group name \"" + name + "\" contains '/'");
    // Only siblings are compared; the same name may appear under another parent, and full paths
    // still stay unique.
    for (const auto& g : groups_)
        if (g->parent() == parent && g->name() == name)
            fail(context_, "two groups named \"" + name + "\" under the same parent");

    auto group = std::make_unique<AudioMixerGroup>(*this, parent, name, numberOr(json, "volumeDb", 0.0f, context_),
                                                   numberOr(json, "pitch", 1.0f, context_));
    // Stays valid while the recursion grows groups_, since a reallocation moves the unique_ptrs
    // and not the groups they own.
    AudioMixerGroup* self = group.get();
    groups_.push_back(std::move(group));

    auto expose = [&](const char* key, ParameterKind kind, float initial) {
        const std::string parameter = stringOr(json, key, context_);
        if (parameter.empty()) return;
        // Volume and pitch parameters share one set of names across the whole mixer.
        if (findParameter(parameter)) fail(context_, "parameter \"" + parameter + "\" is exposed twice");
        parameters_.push_back({parameter, self, kind, initial});
    };
    // The initial value is read back from the group after clamping: a volumeDb of 30 is stored as
    // 20, and clearFloat later restores 20.
    expose("exposeVolume", ParameterKind::VolumeDb, self->volumeDb());
    expose("exposePitch", ParameterKind::Pitch, self->pitch());

    if (json.contains("children")) {
        const Json& children = json.at("children");
        if (!children.is_array()) fail(context_, "\"children\" of group \"" + name + "\" must be an array");
        for (const Json& child : children) readGroup(child, self);
    }
}

std::shared_ptr<AudioMixerGroup> AudioMixer::handle(AudioMixerGroup& group) {
    // Aliasing: the handle points at the group and owns the mixer.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), &group);
}

// The front exists for a mixer made by fromJson, which either reads the root group or throws.
std::shared_ptr<AudioMixerGroup> AudioMixer::masterGroup() { return handle(*groups_.front()); }

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::findMatchingGroups(std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& g : groups_) {
        const std::string& path = g->path();
        const bool whole = path == subPath;
        // A tail must start at a name boundary. "Player" matches "Master/CarSounds/Player" because
        // the character at 23 - 6 - 1 = 16 is a slash; a group named "TopPlayer" would not match.
        const bool tail = path.size() > subPath.size() && path.ends_with(subPath) &&
                          path[path.size() - subPath.size() - 1] == '/';
        if (subPath.empty() || whole || tail) found.push_back(handle(*g));
    }
    return found;
}

const AudioMixer::Parameter* AudioMixer::findParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::setFloat(std::string_view parameter, float value) {
    const Parameter* p = findParameter(parameter);
    // NaN is refused here because the group's setter would ignore it silently and the caller would
    // still be told true.
    if (!p || std::isnan(value)) return false;
    if (p->kind == ParameterKind::VolumeDb) p->group->setVolumeDb(value);
    else p->group->setPitch(value);
    return true;
}

// Reports the level in force after clamping, and leaves `value` untouched for an unknown name.
bool AudioMixer::getFloat(std::string_view parameter, float& value) const {
    const Parameter* p = findParameter(parameter);
    if (!p) return false;
    value = p->kind == ParameterKind::VolumeDb ? p->group->volumeDb() : p->group->pitch();
    return true;
}

bool AudioMixer::clearFloat(std::string_view parameter) {
    const Parameter* p = findParameter(parameter);
    return p && setFloat(parameter, p->initial);
}

// Names come in tree order, a group's volume before its pitch.
std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> names;
    for (const auto& p : parameters_) names.push_back(p.name);
    return names;
}

}  // namespace engine
