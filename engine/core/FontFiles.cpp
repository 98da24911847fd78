// The typeface search shared by the debug-text atlas and the interface fonts.
#include "engine/core/FontFiles.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace engine {

std::optional<std::filesystem::path> findDejaVuSans() {
    if (const char* font = std::getenv("TILTRALLY_FONT"); font && *font) return std::filesystem::path(font);
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
        // An empty entry, as in "/a::/b", is passed over, because joining onto it would give a
        // path relative to the working directory.
        if (dir.empty()) continue;
        const auto candidate = std::filesystem::path(dir) / "fonts/truetype/dejavu/DejaVuSans.ttf";
        // With an error_code, a missing or unreadable directory counts as no match instead of
        // throwing, and the search moves on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
