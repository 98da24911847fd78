// Turns one track design into every generated file of that track, as (path under assets/, bytes).
// The same design always gives the same bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "trackgen/TrackDesign.h"

namespace trackgen {

using GeneratedFiles = std::map<std::string, std::string>;

// Throws DesignError when the design cannot make a drivable track.
GeneratedFiles generateTrack(const TrackDesign& design);

// Writes the files under the assets root (folders made as needed); returns how many were written.
size_t writeFiles(const GeneratedFiles& files, const std::filesystem::path& assetsRoot);

// The route file of an option: "ML-KI/Checkpoints/checkpoints_<scene>_direction<d>_option<o>_json".
std::string routeResourcePath(const std::string& scene, int direction, int option);
std::string idealLineResourcePath(const std::string& scene, int direction, int option);

}  // namespace trackgen
