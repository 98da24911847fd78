// cargen: regenerates the car model folders, the difficulty tuning folders and the smoke materials.
//   cargen [--out ASSETS_DIR] [--stats]
#include <iostream>

#include <CLI/CLI.hpp>

#include "ToolProgress.h"
#include "cargen/CarGenerator.h"

// Generates everything into a map, then writes it. An exception on the way is printed and gives
// exit code 1.
int main(int argc, char** argv) {
    CLI::App app{"Generates the car assets (tuning, meshes, templates, paints) under the assets folder."};
    std::string out = "assets";
    bool stats = false;
    app.add_option("--out", out, "assets folder to write into");
    app.add_flag("--stats", stats, "print the triangle count of each mesh");
    // Returns from main by itself on --help or a bad argument, so nothing is generated then.
    CLI11_PARSE(app, argc, argv);
    try {
        tools::ToolProgress progress("cargen", cargen::generatedItemCount());
        // The callback runs while generateCars is still working, so progress shows items made, not
        // files written.
        const auto files = cargen::generateCars([&](const std::string& item, size_t count) {
            progress.item(item, std::to_string(count) + (count == 1 ? " file" : " files"));
        });
        const size_t written = cargen::writeFiles(files, out);
        progress.summary("items", std::to_string(written) + " files written");
        if (stats)
            for (const auto& [path, bytes] : files)
                if (path.ends_with(".obj")) {
                    // Only the mesh's comment line is needed: "# cargen mesh: 432 vertices, 144
                    // triangles" is cut two characters after the comma's position, leaving "144
                    // triangles".
                    const auto first = bytes.substr(0, bytes.find('\n'));
                    std::cout << "  " << path << ": " << first.substr(first.find(',') + 2) << "\n";
                }
    } catch (const std::exception& e) {
        std::cerr << "cargen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
