/*
 * Turns a slot name or a JSON document into a TrainingConfig, and a TrainingConfig into the setup
 * its episodes run with. Load reads the file and hands the parsed document to FromJson, which
 * starts from the slot's defaults in ForSlot, overlays each member found, and then checks the
 * rules that tie members together. What is refused here leaves as a ConfigError, and FromJson
 * makes sure its message names the source and the member. Episodes and PaidWithinAt derive the
 * reward rule from the finished settings and change nothing in them.
 */
#include "train/TrainingConfig.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace train {

// Compares the text with enumName of each listed map, so the spelling must match exactly, case
// included. A map added to the enum is refused here until it joins both this list and the message
// below.
AvailableMaps ParseTrack(const std::string& name) {
    for (AvailableMaps m : {AvailableMaps::Hills, AvailableMaps::Desert, AvailableMaps::Map_004, AvailableMaps::Port,
                            AvailableMaps::BrisasCircuit, AvailableMaps::PellusCircuit})
        if (enumName(m) == name) return m;
    throw ConfigError(fmt::format("unknown track \"{}\" (Hills, Desert, Port, BrisasCircuit, PellusCircuit, Map_004)", name));
}

// Works as ParseTrack does, by exact match against a fixed list. The ConfigError names only the
// bad text; FromJson adds the file and member to it.
AvailableKis ParseLevel(const std::string& name) {
    for (AvailableKis k : {AvailableKis::EASY, AvailableKis::MEDIUM, AvailableKis::HARD, AvailableKis::EXTREME,
                           AvailableKis::IMPOSSIBLE})
        if (enumName(k) == name) return k;
    throw ConfigError(fmt::format("unknown level \"{}\" (EASY, MEDIUM, HARD, EXTREME, IMPOSSIBLE)", name));
}

// Takes the words and also the digits that end a slot name, so "reversed" and "1" give the same
// direction.
RaceDirection ParseDirection(const std::string& name) {
    if (name == "normal" || name == "0") return RaceDirection::NORMAL;
    if (name == "reversed" || name == "1") return RaceDirection::REVERSED;
    throw ConfigError(fmt::format("unknown direction \"{}\" (normal, reversed)", name));
}

// Gives "Hills reversed", the form the config's track arrays use, so the text can be pasted back
// into a config and parsed to the same pair.
std::string TrackDirectionName(const TrackDirection& t) {
    return enumName(t.map) + (t.direction == RaceDirection::NORMAL ? " normal" : " reversed");
}

// Takes the slot name apart by position. In "MainKiMap005Dir1", characters 0 to 8 are the prefix,
// 9 to 11 the model "005", 12 to 14 "Dir", and 15 the direction digit.
std::vector<TrackDirection> TrainingConfig::SlotTracks(const std::string& slot) {
    const auto direction = [&](char d) { return d == '0' ? RaceDirection::NORMAL : RaceDirection::REVERSED; };
    // The length test must come first: compare(12, ...) throws std::out_of_range on a string
    // shorter than 12, and slot[15] needs all 16 characters. The digit is checked here because the
    // lambda above reads anything but '0' as reversed.
    if (slot.size() == 16 && slot.rfind("MainKiMap", 0) == 0 && slot.compare(12, 3, "Dir") == 0 &&
        (slot[15] == '0' || slot[15] == '1')) {
        const std::string model = slot.substr(9, 3);
        const RaceDirection d = direction(slot[15]);
        if (model == "005")
            return {{AvailableMaps::Hills, d}, {AvailableMaps::BrisasCircuit, d}, {AvailableMaps::PellusCircuit, d}};
        if (model == "006") return {{AvailableMaps::Desert, d}};
        // A well-formed name with another model number, such as "MainKiMap008Dir0", matches none
        // of the three and falls through to the error at the end.
        if (model == "007") return {{AvailableMaps::Port, d}};
    }
    // The recovery agent trains on Northern Hills and Dusty Desert and is judged on the circuits.
    if (slot == "lostKIBrain") return {{AvailableMaps::Hills, RaceDirection::NORMAL}, {AvailableMaps::Desert, RaceDirection::NORMAL}};
    throw ConfigError(fmt::format("unknown slot \"{}\" (MainKiMap005Dir0, MainKiMap005Dir1, MainKiMap006Dir0, "
                                  "MainKiMap006Dir1, MainKiMap007Dir0, MainKiMap007Dir1, lostKIBrain)", slot));
}

// Fills in what depends on the slot and leaves the other members at their defaults; source stays
// null, since no document was read. An unknown slot throws from SlotTracks.
TrainingConfig TrainingConfig::ForSlot(const std::string& slot) {
    TrainingConfig c;
    c.slot = slot;
    c.tracks = SlotTracks(slot);
    if (slot == "lostKIBrain")
        c.evaluationTracks = {{AvailableMaps::BrisasCircuit, RaceDirection::NORMAL},
                              {AvailableMaps::PellusCircuit, RaceDirection::NORMAL}};
    return c;
}

// Members may appear in any order, so each is checked alone in the loop, and the rules between two
// members wait until the loop has seen them all.
TrainingConfig TrainingConfig::FromJson(const nlohmann::ordered_json& doc, const std::string& source) {
    // Builds the exception without throwing it, so each call site reads "throw fail(...)". The
    // leading "config " is also the mark by which the catch block below knows a message that
    // already has its place.
    const auto fail = [&](const std::string& member, const std::string& problem) -> ConfigError {
        return ConfigError(fmt::format("config \"{}\": {}: {}", source, member, problem));
    };
    if (!doc.is_object()) throw fail("", "must be a JSON object");
    // The slot is needed before the loop because ForSlot supplies the defaults that the other
    // members overwrite.
    if (!doc.contains("slot") || !doc["slot"].is_string()) throw fail("slot", "a slot name is required");
    TrainingConfig c = ForSlot(doc["slot"].get<std::string>());
    c.source = doc;
    // The range is tested on the 64-bit value before it is narrowed to int, so a huge number is
    // refused instead of wrapping into range. A number written with a fraction, even 16.0, is not
    // a whole number here.
    const auto integer = [&](const std::string& name, const nlohmann::ordered_json& v, int low, int high) {
        if (!v.is_number_integer() || v.get<int64_t>() < low || v.get<int64_t>() > high)
            throw fail(name, fmt::format("must be a whole number from {} to {}", low, high));
        return v.get<int>();
    };
    // Whole numbers pass too, so 1 and 1.0 are equally good for a float setting. Both bounds are
    // inclusive.
    const auto number = [&](const std::string& name, const nlohmann::ordered_json& v, double low, double high) {
        if (!v.is_number() || v.get<double>() < low || v.get<double>() > high)
            throw fail(name, fmt::format("must be a number from {} to {}", low, high));
        return v.get<double>();
    };
    for (const auto& [name, v] : doc.items()) {
        try {
            if (name == "slot") continue;
            if (name == "tracks" || name == "evaluationTracks") {
                if (!v.is_array() || v.empty()) throw fail(name, "must be a non-empty array of \"<track> <direction>\"");
                // A reference, so both members share one parser. The list is cleared first because
                // it may already hold the slot's own tracks, which the given ones replace, not
                // extend.
                std::vector<TrackDirection>& list = name == "tracks" ? c.tracks : c.evaluationTracks;
                list.clear();
                for (const auto& t : v) {
                    if (!t.is_string()) throw fail(name, "must hold strings");
                    const std::string text = t.get<std::string>();
                    // Splits at the first space: "Port reversed" gives "Port" and "reversed". A
                    // second space would stay in the direction part and be refused there.
                    const auto space = text.find(' ');
                    if (space == std::string::npos) throw fail(name, fmt::format("\"{}\" needs a direction", text));
                    list.push_back({ParseTrack(text.substr(0, space)), ParseDirection(text.substr(space + 1))});
                }
            } else if (name == "levels") {
                if (!v.is_array() || v.empty()) throw fail(name, "must be a non-empty array of level names");
                // Replaces the five default levels. Order and repeats are kept as written.
                c.levels.clear();
                for (const auto& l : v) {
                    if (!l.is_string()) throw fail(name, "must hold strings");
                    c.levels.push_back(ParseLevel(l.get<std::string>()));
                }
            } else if (name == "seed") {
                // The integer helper stops at int, while a seed may use all 64 bits. The parser
                // stores whole numbers of 0 or more as unsigned, so this one test refuses
                // negatives, fractions and text.
                if (!v.is_number_unsigned()) throw fail(name, "must be a whole number of 0 or more");
                c.seed = v.get<uint64_t>();
            } else if (name == "generations") c.generations = integer(name, v, 1, 100000);
            else if (name == "pairs") c.pairs = integer(name, v, 1, 4096);
            else if (name == "episodes") c.episodes = integer(name, v, 1, 1024);
            else if (name == "noiseStdDev") c.noiseStdDev = static_cast<float>(number(name, v, 1e-6, 10.0));
            else if (name == "learningRate") c.learningRate = static_cast<float>(number(name, v, 1e-6, 10.0));
            else if (name == "weightDecay") c.weightDecay = static_cast<float>(number(name, v, 0.0, 1.0));
            else if (name == "hidden") {
                // Unlike the track and level arrays, this one may be empty, which leaves a network
                // without hidden layers.
                if (!v.is_array()) throw fail(name, "must be an array of layer sizes");
                c.hidden.clear();
                for (const auto& h : v) c.hidden.push_back(integer(name, h, 1, 512));
            } else if (name == "initialPolicy") {
                if (!v.is_string() || v.get<std::string>().empty()) throw fail(name, "must name a policy asset");
                c.initialPolicy = v.get<std::string>();
            } else if (name == "fitness") {
                // A value that is not a string goes through the same comparison as a misspelt
                // name, so both get the message listing the four rules.
                const std::string given = v.is_string() ? v.get<std::string>() : std::string();
                if (given != kFitnessWritten && given != kFitnessSpeedEverywhere && given != kFitnessSupervised &&
                    given != kFitnessPerSecond)
                    throw fail(name, fmt::format("must be \"{}\", \"{}\", \"{}\" or \"{}\"", kFitnessWritten,
                                                 kFitnessSpeedEverywhere, kFitnessSupervised, kFitnessPerSecond));
                c.fitness = v.get<std::string>();
            } else if (name == "goalCrossings") c.goalCrossings = integer(name, v, 0, 100000);
            else if (name == "paidWithin") c.paidWithin = static_cast<float>(number(name, v, 0.0, 1000.0));
            else if (name == "paidWithinFrom") c.paidWithinFrom = integer(name, v, 0, 100000);
            else if (name == "earlyEndPenalty") c.earlyEndPenalty = static_cast<float>(number(name, v, 0.0, 100.0));
            else if (name == "threads") c.threads = integer(name, v, 1, 256);
            else if (name == "heldOutEvery") c.heldOutEvery = integer(name, v, 0, 100000);
            else if (name == "heldOutEpisodes") c.heldOutEpisodes = integer(name, v, 1, 4096);
            else if (name == "selection") {
                if (!v.is_object()) throw fail(name, "must be an object (from, every, seeds, laps)");
                for (const auto& [field, value] : v.items()) {
                    const std::string member = "selection." + field;
                    // The lower bound of 1 here and on "every" means a selection that is given is
                    // also enabled; leaving the object out is the way to have none.
                    if (field == "from") c.selection.from = integer(member, value, 1, 100000);
                    else if (field == "every") c.selection.every = integer(member, value, 1, 100000);
                    else if (field == "seeds") c.selection.seeds = integer(member, value, 1, 1000);
                    else if (field == "laps") c.selection.laps = integer(member, value, 1, 100);
                    else throw fail(member, "unknown member (from, every, seeds, laps)");
                }
                // Without this, {"from": 50} alone would leave "every" at 0, and the selection the
                // config asks for would be silently off.
                if (!v.contains("from") || !v.contains("every")) throw fail(name, "needs from and every");
            } else if (name == "recorded") {
                if (!v.is_object()) throw fail(name, "must be an object");
                for (const auto& [field, value] : v.items()) {
                    if (field == "codeRevision" && value.is_string()) c.recordedCodeRevision = value.get<std::string>();
                    else if (field == "wallSeconds") c.recordedWallSeconds = number("recorded.wallSeconds", value, 0.0, 1e9);
                    else if (field == "threads") c.recordedThreads = integer("recorded.threads", value, 1, 256);
                    else throw fail("recorded." + field, "unknown member (codeRevision, wallSeconds, threads)");
                }
            } else
                throw fail(name, "unknown member");
        } catch (const ConfigError& e) {
            // The Parse functions know neither file nor member. ParseLevel("HRD") throws 'unknown
            // level "HRD" ...', which leaves here as 'config "<source>": levels: unknown level
            // "HRD" ...'. Messages made by fail already start with "config " and are rethrown
            // unchanged, or they would get the prefix twice.
            const std::string what = e.what();
            if (what.rfind("config ", 0) == 0) throw;
            throw fail(name, what);
        }
    }
    // Tested on the final value, so a config that leaves the penalty out passes with the default
    // of 1, while 0.5 is refused.
    if (c.fitness == kFitnessPerSecond && c.earlyEndPenalty < kPerSecondMinimumPenalty_s)
        throw fail("earlyEndPenalty", fmt::format("must be at least {} (seconds per missed crossing) for \"{}\"",
                                                  kPerSecondMinimumPenalty_s, kFitnessPerSecond));
    // Asks the document, not the settings: a member written out with its default value of 0 looks
    // the same in c, but is still refused under another fitness.
    if (c.fitness != kFitnessPerSecond && (doc.contains("paidWithin") || doc.contains("paidWithinFrom")))
        throw fail(doc.contains("paidWithin") ? "paidWithin" : "paidWithinFrom",
                   fmt::format("holds only for \"{}\"", kFitnessPerSecond));
    if (c.selection.Enabled()) {
        // Steps need two levels; the recovery agent drives no race.
        if (c.slot == "lostKIBrain") throw fail("selection", "holds only for the race opponents' slots");
        // Works on a sorted copy, as std::unique only drops neighbouring repeats and c.levels must
        // keep its order. {HARD, EASY, HARD} counts 2 and passes; {HARD, HARD} counts 1 and is
        // refused.
        std::vector<AvailableKis> distinct = c.levels;
        std::sort(distinct.begin(), distinct.end());
        if (std::unique(distinct.begin(), distinct.end()) - distinct.begin() < 2)
            throw fail("selection", "needs at least two levels to compare");
    }
    return c;
}

// Turns both an unreadable file and broken JSON into ConfigError, so the caller has one type to
// catch for a bad config. The path becomes the source named in FromJson's messages.
TrainingConfig TrainingConfig::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ConfigError(fmt::format("config \"{}\": cannot read it", file));
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        throw ConfigError(fmt::format("config \"{}\": not valid JSON: {}", file, e.what()));
    }
    return FromJson(doc, file);
}

// For "checkpoint-reward" only the goal is set and the rest of the rule keeps its own defaults, so
// earlyEndPenalty has no effect there. The other three fitnesses build on each other: all pay
// speed everywhere, two add the supervisor's ends, and one pays per second.
EpisodeSetup TrainingConfig::Episodes() const {
    EpisodeSetup s;
    s.tracks = tracks;
    s.levels = levels;
    s.rule.goalCrossings = goalCrossings;
    if (fitness == kFitnessSpeedEverywhere || fitness == kFitnessSupervised || fitness == kFitnessPerSecond) {
        s.rule.speedPartBeyond_m = -1.0f;  // every crossing, even on the point
        s.rule.earlyEndPenalty = earlyEndPenalty;
        s.rule.supervisorEnds = fitness != kFitnessSpeedEverywhere;
        s.rule.paidPerSecond = fitness == kFitnessPerSecond;
        // Only the reach of generation 0. With paidWithinFrom at 40 this is 0, and later
        // generations get theirs through the environment's shared paidWithin value.
        s.rule.paidWithin_m = PaidWithinAt(0);
    }
    return s;
}

// Counts generations from 0. With paidWithin 6 and paidWithinFrom 40, generation 39 gives 0 (no
// limit on the reach) and generation 40 gives 6.
float TrainingConfig::PaidWithinAt(int generation) const {
    return fitness == kFitnessPerSecond && generation >= paidWithinFrom ? paidWithin : 0.0f;
}

// Covers the training tracks only, in config order; evaluationTracks are left out.
std::vector<std::string> TrainingConfig::TrackNames() const {
    std::vector<std::string> names;
    for (const auto& t : tracks) names.push_back(TrackDirectionName(t));
    return names;
}

std::vector<std::string> TrainingConfig::LevelNames() const {
    std::vector<std::string> names;
    for (AvailableKis k : levels) names.push_back(enumName(k));
    return names;
}

}  // namespace train
