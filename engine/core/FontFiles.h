// Where the game's one typeface lives on this machine: both the debug-text atlas and the
// interface text read DejaVu Sans from the same place.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// $TILTRALLY_FONT when set (taken as it stands, not checked), else the first
// fonts/truetype/dejavu/DejaVuSans.ttf under a $XDG_DATA_DIRS entry (default
// "/usr/local/share:/usr/share"); nullopt when none is a file.
std::optional<std::filesystem::path> findDejaVuSans();

}  // namespace engine
