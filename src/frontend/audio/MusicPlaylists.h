// The music asset: four lists of clips ("menu", "map005", "map006", "map007"), each a list of
// clip resource paths in "Audio/Music/MusicPlaylists.json". The clips are loaded with the asset;
// one that is missing or broken is logged and left out of its list, so the rest still plays.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "frontend/audio/Playlists.h"

class MusicPlaylists {
public:
    using ClipList = std::vector<std::shared_ptr<const engine::AudioClip>>;

    static constexpr const char* kResourcePath = "Audio/Music/MusicPlaylists";

    // Throws engine::ResourceError when the asset itself is missing or not an object of lists of texts.
    static std::shared_ptr<const MusicPlaylists> Load(std::string_view resourcePath = kResourcePath);

    ClipList menu, map005, map006, map007;

    // The list of a playlist value; null for a value outside the enum.
    const ClipList* ListFor(Playlists playlist) const;
};
