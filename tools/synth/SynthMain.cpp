// synth: writes every sound clip of the game as a WAV file under the assets folder, or checks
// that the committed clips are what the generator makes.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClipCatalog.h"
#include "ToolProgress.h"

namespace {

// Binary mode keeps the bytes unaltered for an exact comparison. A file that cannot be opened
// yields an empty string.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// Walks the catalogue once, and for each recipe lists it, compares it or writes it. Listing takes
// precedence over the other options and ignores --only.
int main(int argc, char** argv) {
    CLI::App app{"synth: makes the game's sound clips reproducibly from a seed"};
    uint64_t seed = synth::kDefaultSeed;
    std::string assets = "assets";
    std::vector<std::string> only;
    bool check = false;
    bool list = false;
    app.add_option("--seed", seed, "Seed of every clip (the committed clips use the default)")->capture_default_str();
    app.add_option("--assets", assets, "Assets folder to write into")->capture_default_str();
    app.add_option("--only", only, "Resource paths of the clips to make (default: all)");
    app.add_flag("--check", check, "Write nothing; fail when a clip on disk differs from the generator's");
    app.add_flag("--list", list, "Print the clips' resource paths");
    // Returns from main at once for --help or a bad argument, so nothing below runs.
    CLI11_PARSE(app, argc, argv);

    int differing = 0;
    size_t wanted = 0;
    // This test must match the one in the loop below, or the progress total would disagree with
    // the items reported. Paths are compared whole, without the .wav ending.
    for (const auto& recipe : synth::clipCatalog())
        wanted += only.empty() || std::find(only.begin(), only.end(), recipe.path) != only.end() ? 1 : 0;
    tools::ToolProgress progress("synth", list ? 0 : wanted);
    size_t bytesWritten = 0;
    for (const auto& recipe : synth::clipCatalog()) {
        if (list) {
            std::printf("%s%s\n", recipe.path.c_str(), recipe.loops ? " (loop)" : "");
            continue;
        }
        if (!only.empty() && std::find(only.begin(), only.end(), recipe.path) == only.end()) continue;
        // Checking and writing share this rendering, so --check compares exactly the bytes that a
        // normal run would write.
        const std::string bytes = synth::renderWav(recipe, seed);
        const std::filesystem::path file = std::filesystem::path(assets) / (recipe.path + ".wav");
        if (check) {
            // A missing file counts as different; testing for it first avoids reading it.
            const bool same = std::filesystem::exists(file) && readAll(file) == bytes;
            progress.item(file.string(), same ? "same" : "DIFFERENT");
            differing += same ? 0 : 1;
            continue;
        }
        // Opening a file for output does not create its folders, so they are made first; existing
        // ones are left as they are.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        bytesWritten += bytes.size();
        progress.item(file.string(), "(" + std::to_string(bytes.size()) + " bytes)");
    }
    if (!list) {
        if (check) progress.summary("clips checked", std::to_string(differing) + " different");
        else progress.summary("clips", std::to_string(bytesWritten) + " bytes written");
    }
    // differing grows only under --check, so listing and writing return 0 from here.
    return differing == 0 ? 0 : 1;
}
