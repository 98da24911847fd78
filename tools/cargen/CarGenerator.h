// Generates the files of every car model folder, the difficulty tuning folders and the smoke
// materials, as (path under the assets folder, bytes). Deterministic: the same code writes the
// same bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "cargen/CarDesign.h"

namespace cargen {

using GeneratedFiles = std::map<std::string, std::string>;

// Every car, the difficulty folders, the smoke materials and the window icon; onItem hears each as it is made
// (its name and its number of files).
GeneratedFiles generateCars(const std::function<void(const std::string& item, size_t files)>& onItem = {});
// How many items generateCars reports.
size_t generatedItemCount();
// The files of one model folder (also used by the tests to look at one car).
GeneratedFiles generateCar(const CarDesign& design);
// Writes every file under the assets root, creating folders; returns the number written.
size_t writeFiles(const GeneratedFiles& files, const std::filesystem::path& assetsRoot);

// The wheel of a model: rim into `parts.paint`, tyre into `parts.fixed`, axle along x, its outer
// face toward x * outerSign. A rim fraction of 0 leaves the rim out, as far-away wheels do.
void addWheel(BodyParts& parts, const glm::vec3& centre, float radius, float width, float rimFraction, int segments,
              float outerSign, bool hub);

}  // namespace cargen
