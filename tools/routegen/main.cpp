// routegen: walks a track's ideal line and writes first-draft opponent checkpoints, one every
// `--every` metres of the line, as a route file and as CSV lines; prints how many it made.
//   routegen --track <track> --direction normal|reversed --option <o> --every <n> [--json FILE] [--csv FILE]
// Bad values exit 2 with one line naming the option.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "core/BezierCurve.h"
#include "core/MapDatabase.h"
#include "engine/core/Resources.h"
#include "engine/storage/AtomicFile.h"
#include "opponents/CheckpointWriterReader.h"
#include "prototypes/CheckpointsGenerator.h"

namespace {

constexpr int kBadValue = 2;

// Prints one error line and returns the exit code, so main can write return bad(...) and stop
// there; it does not end the program by itself.
int bad(const std::string& what) {
    std::fprintf(stderr, "routegen: %s\n", what.c_str());
    return kBadValue;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Generates first-draft opponent checkpoints along a track's ideal line."};
    std::string track, direction, assets = TILTRALLY_ROUTEGEN_ASSETS_DIR;
    int option = 0, every = 0;
    std::optional<std::string> json, csv;
    app.add_option("--track", track, "the track (Hills, Desert, Port, BrisasCircuit, PellusCircuit, ...)")->required();
    app.add_option("--direction", direction, "normal | reversed")->required();
    app.add_option("--option", option, "the ideal line's route option (0 or 1)")->required();
    app.add_option("--every", every, "metres of the line between checkpoints (1 or more)")->required();
    app.add_option("--json", json, "write the route file here");
    app.add_option("--csv", csv, "write the CSV lines here");
    app.add_option("--assets", assets, "assets folder to read the ideal line from");
    try {
        // Asking for help also arrives as an exception. CallForHelp derives from ParseError, so
        // its handler has to stay first; otherwise --help would end as a bad value with code 2
        // instead of printing the help text.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return bad(std::string(e.what()) + " (see --help)");
    }

    std::optional<AvailableMaps> map;
    std::string tracks;
    // The loop runs on after a match because it also gathers the track names for the error message
    // below. The comparison is exact, including case, and map stays empty when no name fits.
    for (const MapInformation& row : MapDatabase::GetAllMapInformations()) {
        const std::string name = enumName(row.mapEnumRespresentation);
        tracks += (tracks.empty() ? "" : ", ") + name;
        if (name == track) map = row.mapEnumRespresentation;
    }
    if (!map) return bad("--track: no such track '" + track + "' (one of: " + tracks + ")");
    if (direction != "normal" && direction != "reversed")
        return bad("--direction: no such direction '" + direction + "' (normal or reversed)");
    if (option < 0 || option > 1) return bad("--option: " + std::to_string(option) + " is not a route option (0 or 1)");
    if (every < 1) return bad("--every: " + std::to_string(every) + " is not a distance (1 or more metres)");

    // Set before the curve is loaded, since the path below is relative to the assets folder.
    engine::Resources::setRoot(assets);
    // With reversed and option 1 the name ends in BezierCurve_Direction_1_Option_1. The checks
    // above let only 0 or 1 reach either place.
    const std::string path = "Maps/" + MapDatabase::GetSceneName(*map) + "/BezierCurve_Direction_" +
                             (direction == "normal" ? "0" : "1") + "_Option_" + std::to_string(option);
    try {
        const auto curve = BezierCurve::GenerateFromFile(path, glm::vec3(0.0f), 100, 2, false);
        const RouteOption checkpoints = CheckpointsGenerator::Generate(*curve, every, false);
        // Both outputs are optional; with neither, the run just prints the count and the length.
        // The route file is written before the CSV, so a failure in the second leaves the first in
        // place.
        if (json) CheckpointWriterReader::SaveCheckpoints(*json, checkpoints);
        if (csv) engine::storage::writeFileAtomic(*csv, CheckpointsGenerator::CsvLines(checkpoints));
        std::printf("routegen: %zu checkpoints along %s (%.1f m)\n", checkpoints.size(), path.c_str(),
                    static_cast<double>(curve->EstimateLength()));
    } catch (const std::exception& e) {
        return bad("--track " + track + ": " + e.what());
    }
    return 0;
}
