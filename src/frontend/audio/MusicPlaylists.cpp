/*
 * Reads the music asset into four clip lists and maps each playlist value to its list. Mistakes in
 * the asset's structure throw and fail the whole load, while a song that cannot be loaded costs
 * only itself.
 */
#include "frontend/audio/MusicPlaylists.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

MusicPlaylists::ClipList readList(const nlohmann::ordered_json& asset, const char* name, const std::string& origin) {
    MusicPlaylists::ClipList clips;
    const auto member = asset.find(name);
    // A list the asset leaves out is empty, not an error.
    if (member == asset.end()) return clips;
    if (!member->is_array()) throw engine::ResourceError(origin + ": \"" + name + "\" must be a list of clip paths");
    for (const auto& entry : *member) {
        if (!entry.is_string()) throw engine::ResourceError(origin + ": \"" + name + "\" must be a list of clip paths");
        // The type check stays outside this block: inside it, its ResourceError would be caught
        // and logged like a broken song.
        try {
            clips.push_back(engine::AudioClip::load(entry.get<std::string>()));
        } catch (const std::exception& e) {
            engine::Log::error("MusicPlaylists: song left out of \"{}\": {}", name, e.what());
        }
    }
    return clips;
}

}  // namespace

std::shared_ptr<const MusicPlaylists> MusicPlaylists::Load(std::string_view resourcePath) {
    const std::string origin(resourcePath);
    const nlohmann::ordered_json asset = engine::Resources::loadJson(resourcePath);
    if (!asset.is_object()) throw engine::ResourceError(origin + ": the playlists must be a JSON object");
    auto playlists = std::make_shared<MusicPlaylists>();
    playlists->menu = readList(asset, "menu", origin);
    playlists->map005 = readList(asset, "map005", origin);
    playlists->map006 = readList(asset, "map006", origin);
    playlists->map007 = readList(asset, "map007", origin);
    // Rejects misspelt names, which would otherwise just leave a list empty. A new playlist needs
    // its name here as well as a readList call above and a case in ListFor.
    for (const auto& [key, value] : asset.items())
        if (key != "menu" && key != "map005" && key != "map006" && key != "map007")
            throw engine::ResourceError(origin + ": unknown playlist \"" + key + "\"");
    return playlists;
}

const MusicPlaylists::ClipList* MusicPlaylists::ListFor(Playlists playlist) const {
    switch (playlist) {
        case Playlists::MENU: return &menu;
        case Playlists::MAP005: return &map005;
        case Playlists::MAP006: return &map006;
        case Playlists::MAP007: return &map007;
    }
    return nullptr;
}
