// Shared helpers of the trackgen tests: the committed design files and a minimal valid design.
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "trackgen/TrackDesign.h"

namespace trackgen_test {

inline std::vector<std::filesystem::path> designFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TILTRALLY_TRACK_DESIGNS_DIR))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A flat square-ish lap of about 400 m: the smallest design the generator accepts without complaint.
inline nlohmann::ordered_json minimalDesign() {
    return nlohmann::ordered_json::parse(R"({
      "scene": "Unit_Square",
      "centreLine": [
        {"position": [0, 0, 0]}, {"position": [0, 0, 60]}, {"position": [40, 0, 100]},
        {"position": [100, 0, 100]}, {"position": [140, 0, 60]}, {"position": [140, 0, 0]},
        {"position": [100, 0, -40]}, {"position": [40, 0, -40]}
      ],
      "terrain": {"margin_m": 20, "cell_m": 20}
    })");
}

}  // namespace trackgen_test
