// trackgen: regenerates the track assets from the design files.
//   trackgen [--designs DIR] [--out ASSETS_DIR] [--stats] [design-name ...]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "ToolProgress.h"
#include "trackgen/NumberFormat.h"
#include "trackgen/RoadModel.h"
#include "trackgen/TrackGenerator.h"

// Turns the command line into a sorted list of design files, then loads, generates and writes them
// one design at a time; the exit code is 1 when an exception ends the run.
int main(int argc, char** argv) {
    CLI::App app{"Generates the track assets (meshes, templates, ideal lines, route files) from track designs."};
    std::string designs = TILTRALLY_TRACK_DESIGNS_DIR;
    std::string out = "assets";
    std::vector<std::string> names;
    bool stats = false;
    app.add_option("--designs", designs, "folder of the design files");
    app.add_option("--out", out, "assets folder to write into");
    app.add_flag("--stats", stats, "print the size of each generated mesh");
    app.add_option("names", names, "design file names without .json (default: all)");
    CLI11_PARSE(app, argc, argv);

    // The first exception stops the run; files already written for earlier designs stay on disk.
    try {
        std::vector<std::filesystem::path> files;
        if (names.empty()) {
            for (const auto& entry : std::filesystem::directory_iterator(designs))
                if (entry.path().extension() == ".json") files.push_back(entry.path());
        } else {
            for (const auto& n : names) files.push_back(std::filesystem::path(designs) / (n + ".json"));
        }
        // Directory iteration has no fixed order, so sorting keeps the output order repeatable;
        // names given by hand are sorted too.
        std::sort(files.begin(), files.end());
        tools::ToolProgress progress("trackgen", files.size());
        size_t written = 0;
        for (const auto& file : files) {
            const auto design = trackgen::TrackDesign::load(file);
            const auto generated = trackgen::generateTrack(design);
            const size_t count = trackgen::writeFiles(generated, out);
            written += count;
            progress.item(design.scene, "(" + file.stem().string() + "): " + std::to_string(count) + " files, lap " +
                                            trackgen::fixed(trackgen::RoadModel(design).length(), 1) + " m");
            if (stats) {
                // Lap fraction of every design knot, for placing ranges in the design.
                const trackgen::RoadModel road(design);
                // Walks the lap in 0.25 m steps and prints a knot at the first step whose knot
                // parameter has reached its index. At most one knot is printed per step, so a
                // position can come out slightly late. A knot first reached at 100 m of a 400 m
                // lap prints 0.250.
                size_t next = 0;
                for (double s = 0.0; s < road.length() && next < design.centreLine.size(); s += 0.25)
                    if (road.centreLine().knotParameterAt(s) >= static_cast<double>(next)) {
                        std::cout << "  knot " << next << " at " << trackgen::fixed(s / road.length(), 3) << "\n";
                        ++next;
                    }
            }
            // Prints the mesh text between its first comma and its first line end, skipping the
            // character after the comma: "# a, 12 b" gives "12 b". The comma has to stand in the
            // first line for the length to come out right.
            if (stats)
                for (const auto& [path, bytes] : generated)
                    if (path.ends_with(".obj"))
                        std::cout << "  " << path << ": " << bytes.substr(bytes.find(',') + 2, bytes.find('\n') - bytes.find(',') - 2) << "\n";
        }
        progress.summary("tracks", std::to_string(written) + " files");
    } catch (const std::exception& e) {
        std::cerr << "trackgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
