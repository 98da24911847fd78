/*
 * Turns argv into a CommandLine, or into an exit code when the run should end at once. The parser
 * writes flags and plain strings straight into out, while the race choices, the seed and the lap
 * and frame counts first land in local optional strings. Helpers then check that text, print one
 * line for a bad value and leave their target alone when the option is absent, so defaults
 * survive. The rest splits on --race: with it a QuickRaceOptions is built and stored last, without
 * it the track options go to a developer scene.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include <CLI/CLI.hpp>

#include <charconv>

#include "core/GameFlowController.h"
#include "core/GameVersion.h"
#include "core/MapDatabase.h"
#include "engine/link/DeviceAddress.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleMaterialDatabase.h"

namespace {

std::string upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string enumName(GameMode mode) { return mode == GameMode::VERSUS ? "versus" : "tournament"; }
std::string enumName(RaceDirection direction) { return direction == RaceDirection::NORMAL ? "normal" : "reversed"; }

// Every named value of an enum numbered from 0, minus its "no choice" value, by its name.
template <typename E>
std::vector<std::pair<std::string, E>> namedValues(int count, std::optional<E> excluded = std::nullopt) {
    std::vector<std::pair<std::string, E>> values;
    for (int i = 0; i < count; ++i) {
        const E value = static_cast<E>(i);
        // With no excluded value the optional is empty and compares unequal to every E, so nothing
        // is dropped.
        if (value != excluded) values.emplace_back(enumName(value), value);
    }
    return values;
}

// Names match without regard to case; an unknown one is reported with the choices.
template <typename E>
bool pick(const std::string& option, const std::optional<std::string>& text,
          const std::vector<std::pair<std::string, E>>& values, E& out) {
    // An absent option counts as success and leaves out as the caller set it, which is how the
    // defaults stay in force.
    if (!text) return true;
    for (const auto& [name, value] : values)
        if (upper(name) == upper(*text)) {
            out = value;
            return true;
        }
    std::string choices;
    for (const auto& [name, value] : values) choices += (choices.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "tiltrally: %s: no such choice '%s' (one of: %s)\n", option.c_str(), text->c_str(),
                 choices.c_str());
    return false;
}

std::vector<std::pair<std::string, AvailableMaps>> offeredTracks() {
    // The count is one past NOT_SELECTED so that the loop reaches it and then drops it. If
    // NOT_SELECTED were 5, the loop would run from 0 to 5 and return the values 0 to 4. An enum
    // value numbered above NOT_SELECTED would not be listed.
    return namedValues<AvailableMaps>(static_cast<int>(AvailableMaps::NOT_SELECTED) + 1, AvailableMaps::NOT_SELECTED);
}

// What a quick race offers, as the menu would: released tracks, the player's cars (not the
// computer's own) and the paints a player can have.
std::vector<std::pair<std::string, AvailableMaps>> raceTracks() {
    std::vector<std::pair<std::string, AvailableMaps>> values;
    // The names come from enumName, the same source as offeredTracks, so a track is spelled alike
    // for a quick race and a developer scene.
    for (const MapInformation& row : MapDatabase::GetAvailableMaps()) values.emplace_back(enumName(row.mapEnumRespresentation), row.mapEnumRespresentation);
    return values;
}
std::vector<std::pair<std::string, AvailableVehicles>> raceCars() {
    std::vector<std::pair<std::string, AvailableVehicles>> values;
    for (const VehicleInformation& row : VehicleDatabase::GetAllVehicleInformations())
        if (row.availableForUser) values.emplace_back(enumName(row.vehicleEnumRespresentation), row.vehicleEnumRespresentation);
    return values;
}
std::vector<std::pair<std::string, AvailabeMaterials>> racePaints() {
    std::vector<std::pair<std::string, AvailabeMaterials>> values;
    for (const MaterialInformation& row : VehicleMaterialDatabase::GetAllMaterialInformationsAvailableForUser())
        values.emplace_back(enumName(row.materialEnumRepresentation), row.materialEnumRepresentation);
    return values;
}
template <typename E>
std::string listed(const std::vector<std::pair<std::string, E>>& values) {
    std::string text;
    for (const auto& [name, value] : values) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A seed is a whole number from 0 to 2^64 - 1; anything else (a sign, a fraction, too many digits) is refused.
bool parseSeed(const std::optional<std::string>& text, std::optional<uint64_t>& out) {
    if (!text) return true;
    uint64_t value = 0;
    const char* end = text->data() + text->size();
    // from_chars skips no white space, takes no minus sign for an unsigned type and stops at the
    // first character that is not a digit. So "12x" parses as 12 but leaves ptr at the x, and
    // 18446744073709551616 sets error because it does not fit; the test below refuses both.
    const auto [ptr, error] = std::from_chars(text->data(), end, value);
    if (text->empty() || error != std::errc() || ptr != end) {
        std::fprintf(stderr, "tiltrally: --seed: '%s' is not a whole number from 0 to 18446744073709551615\n",
                     text->c_str());
        return false;
    }
    out = value;
    return true;
}

// A whole number of at least `least`, digits only (no sign, no fraction, nothing after it).
std::optional<int> wholeNumber(const std::string& text, int least) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // For a signed int from_chars does read a minus sign, so "-5" parses as -5 and it is the
    // comparison with least that refuses it. Text such as "3.5" stops at the dot and fails the ptr
    // test.
    if (text.empty() || error != std::errc() || ptr != end || value < least) return std::nullopt;
    return value;
}

bool parseLaps(const std::optional<std::string>& text, int& out) {
    if (!text) return true;
    // The least value is 1, so "0" is refused here although parseFrames accepts it.
    const std::optional<int> laps = wholeNumber(*text, 1);
    if (!laps) {
        std::fprintf(stderr, "tiltrally: --laps: '%s' is not a number of laps (a whole number, 1 or more)\n",
                     text->c_str());
        return false;
    }
    out = *laps;
    return true;
}

bool parseFrames(const std::optional<std::string>& text, int& out) {
    if (!text) return true;
    // Zero frames is a valid request. Without the option out keeps its -1, which means no limit,
    // and typing -1 is refused.
    const std::optional<int> frames = wholeNumber(*text, 0);
    if (!frames) {
        std::fprintf(stderr, "tiltrally: --frames: '%s' is not a number of frames (a whole number, 0 or more)\n",
                     text->c_str());
        return false;
    }
    out = *frames;
    return true;
}

bool parseSceneChoices(const std::optional<std::string>& track, const std::optional<std::string>& direction,
                       const std::optional<std::string>& laps, CommandLine& out) {
    // These starting values only give the helpers something to write to. They never reach out,
    // because each field is copied below only when its option was given, so the developer scene
    // can tell "not chosen" from "chosen as normal".
    AvailableMaps map = AvailableMaps::Hills;
    RaceDirection dir = RaceDirection::NORMAL;
    int lapCount = 1;
    // The track is checked against offeredTracks, the whole enum, and not against the shorter list
    // of a quick race. Nothing is stored in out until all three values have passed.
    if (!pick("--track", track, offeredTracks(), map) || !pick("--direction", direction, namedValues<RaceDirection>(2), dir) ||
        !parseLaps(laps, lapCount))
        return false;
    if (track) out.sceneTrack = map;
    if (direction) out.sceneDirection = dir;
    if (laps) out.sceneLaps = lapCount;
    return true;
}

}  // namespace

std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{std::string(game::kGameName) + " " + game::versionString() +
                 ": an arcade racing game. Without a display it runs headless."};
    app.add_flag("--headless", out.headless, "Run without a window or sound device (tests, benchmarks, servers)");
    app.add_option("--data-dir", out.dataDir, "Folder for saved records (default: $TILTRALLY_DATA_DIR, "
                                              "else $XDG_DATA_HOME/tiltrally, else ~/.local/share/tiltrally)");
    app.add_option("--assets", out.assetsDir, "Assets folder (default: the assets beside the game)");
    // Kept as text so that parseSeed decides what counts as a number and words the error message.
    std::optional<std::string> seed;
    app.add_option("--seed", seed,
                   "Seed of the run's random generator (0 to 18446744073709551615); the same seed gives the same race. "
                   "Without it the seed comes from the clock");
    app.add_flag("--fullscreen", out.fullscreen, "Fill the screen instead of a 1280x720 window");
    std::optional<std::string> frameCount;
    auto* frames = app.add_option("--frames", frameCount, "Run this many frames, then exit");
    app.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame to this file (needs --frames)")
        ->needs(frames);
    app.add_flag("--log", out.log, "Write the log to standard error even in a release build");
    app.add_flag("--autopilot", out.autopilot,
                 "A line-following script holds the throttle and tilts the phone for the player (demo races)");
    // get_option throws for a name that is not registered yet, so this lookup has to follow the
    // add_flag for --autopilot above. The lookup of --headless further down depends on order in
    // the same way.
    auto* autopilot = app.get_option("--autopilot");
    app.add_flag("--autopilot-items", out.autopilotItems, "With --autopilot: use each item at once (a double tap)")
        ->needs(autopilot);

    std::optional<std::string> race, track, direction, difficulty, car, paint;
    std::optional<std::string> laps;
    const std::string quickRace = "Quick race (what the menu would choose)";
    auto* raceOption = app.add_option("--race", race, "Start a race at once instead of the menu: versus | tournament")
                           ->group(quickRace);
    // --track, --direction and --laps also serve a developer scene (--scene).
    app.add_option("--track", track, "Quick race: the track (" + listed(raceTracks()) + ")")->group(quickRace);
    app.add_option("--direction", direction, "Quick race: normal | reversed")->group(quickRace);
    app.add_option("--laps", laps, "Quick race: number of laps (1 or more; default 3, a tournament 2 per track)")
        ->group(quickRace);
    app.add_option("--difficulty", difficulty, "Quick race: the opponents' level (" +
                                               listed(namedValues<AvailableKis>(static_cast<int>(AvailableKis::NOT_SELECTED) + 1, AvailableKis::NOT_SELECTED)) + ")")
        ->needs(raceOption)
        ->group(quickRace);
    app.add_option("--car", car, "Quick race: the player's car (" + listed(raceCars()) + ")")
        ->needs(raceOption)
        ->group(quickRace);
    app.add_option("--paint", paint, "Quick race: the player's paint (" + listed(racePaints()) + ")")
        ->needs(raceOption)
        ->group(quickRace);
    std::optional<std::string> multiplayer, peer;
    auto* multiplayerOption =
        app.add_option("--multiplayer", multiplayer,
                       "Quick race: a versus race against a second game over the link, as its server | client")
            ->needs(raceOption)
            ->group(quickRace);
    app.add_option("--peer", peer, "Quick race: the server's link address for --multiplayer client "
                                   "(the server prints it; default: the first game discovery finds within 15 s)")
        ->needs(multiplayerOption)
        ->group(quickRace);
    // The developer fields are bound by reference like the others and are filled by the parse call
    // below.
    addDevOptions(app, out.developer, out.dev);
    app.add_option("--trace-cars", out.traceCars,
                   "Write every car's position at every physics step to this CSV file "
                   "(clock_ms,participant_id,own|remote,x,y,z; two-player races on the server's clock)")
        ->group("Developer and tests");
    // Two processes benching the link against each other need frames at the pace of the real clock.
    app.add_flag("--realtime", out.realTime,
                 "With --headless: pace frames on the real clock (60 per second; physics keeps its 50 Hz step) "
                 "and keep Clock on real time")
        ->needs(app.get_option("--headless"))
        ->group("Developer and tests");
    app.add_option("--input-script", out.inputScript,
                   "Play the run from a script of taps, keys, checks and screenshots; a failed step exits 3")
        ->group("Developer and tests");
    // The parser holds references to out and to the local optionals, so their values are
    // meaningful only after this call. The two help exceptions derive from ParseError and must be
    // caught before it, or --help would end as an error with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // exit prints the help text and returns the code for it, which is 0.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Every bad command line exits 2 with one line, as a bad value does.
        std::fprintf(stderr, "tiltrally: %s (see --help)\n", e.what());
        return 2;
    }
    constexpr int kBadValue = 2;
    // The seed and the frame count apply to every kind of run, so they are checked before the
    // split on --race.
    if (!parseSeed(seed, out.seed) || !parseFrames(frameCount, out.frames)) return kBadValue;
    // Track, direction and laps do not carry needs(raceOption) above because a developer scene
    // accepts them too. That rule is therefore enforced by hand here.
    if (!race && (track || direction || laps)) {
        if (!out.developer.scene) {
            std::fprintf(stderr, "tiltrally: --track, --direction and --laps need --race or --scene\n");
            return kBadValue;
        }
        // The explicit optional gives both branches of the conditional a common type, which
        // nullopt and a plain int do not have.
        return parseSceneChoices(track, direction, laps, out) ? std::nullopt : std::optional<int>(kBadValue);
    }
    if (!race) return std::nullopt;

    QuickRaceOptions quick;
    // The chain stops at the first value that fails, so a command line with several bad choices
    // reports one of them. Options that were not given keep the defaults of QuickRaceOptions.
    const bool ok =
        pick("--race", race, namedValues<GameMode>(2), quick.gameMode) &&
        pick("--track", track, raceTracks(), quick.track) &&
        pick("--direction", direction, namedValues<RaceDirection>(2), quick.direction) &&
        pick("--difficulty", difficulty, namedValues<AvailableKis>(static_cast<int>(AvailableKis::NOT_SELECTED) + 1,
                                                                   AvailableKis::NOT_SELECTED),
             quick.difficulty) &&
        pick("--car", car, raceCars(), quick.car) && pick("--paint", paint, racePaints(), quick.paint);
    // The tournament default must be set after --race has been read and before parseLaps runs, so
    // that an explicit --laps still wins. A versus race starts from 3 laps; with --laps 5 either
    // mode ends up with 5.
    if (quick.gameMode == GameMode::TOURNAMENT) quick.laps = GameFlowController::kTournamentLaps;
    if (!ok || !parseLaps(laps, quick.laps)) return kBadValue;
    if (multiplayer) {
        LinkRole role = LinkRole::Server;
        // The list is written out here because LinkRole has no enumName for namedValues to use.
        if (!pick("--multiplayer", multiplayer,
                  std::vector<std::pair<std::string, LinkRole>>{{"server", LinkRole::Server}, {"client", LinkRole::Client}},
                  role))
            return kBadValue;
        if (quick.gameMode != GameMode::VERSUS) {
            std::fprintf(stderr, "tiltrally: --multiplayer: only a versus race runs over the link (--race versus)\n");
            return kBadValue;
        }
        // A server waits to be found and has no peer to name, so the combination is refused
        // instead of being ignored.
        if (peer && role != LinkRole::Client) {
            std::fprintf(stderr, "tiltrally: --peer: only the client connects to a peer (--multiplayer client)\n");
            return kBadValue;
        }
        if (peer) *peer = upper(*peer);  // addresses are shown in upper case; typed ones may not be
        // This check runs on the text already put in upper case, so an address typed in lower case
        // is judged and stored in the same form as the one the server prints.
        if (peer && !engine::link::isValidDeviceAddress(*peer)) {
            std::fprintf(stderr, "tiltrally: --peer: '%s' is not a link address (six hex pairs, 02:1A:2B:3C:4D:5E)\n",
                         peer->c_str());
            return kBadValue;
        }
        quick.multiplayer = role;
        // For a client the peer may still be empty here, which leaves the choice to discovery.
        quick.peer = peer;
    }
    // Stored only after every check has passed, so quickRace is set exactly when a valid race was
    // asked for.
    out.quickRace = quick;
    return std::nullopt;
}
